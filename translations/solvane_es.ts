<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>CallToActionSection</name>
    <message>
        <source>Today is the day!</source>
        <translation>¡Hoy es el día!</translation>
    </message>
    <message>
        <source>Be part of the change. Help us bridge the gender gap in STEM fields by providing equipment and training for young women and their teachers around the world.</source>
        <translation>Sé parte del cambio. Ayúdanos a reducir la brecha de género en las áreas de STEM proporcionando equipo y capacitación a mujeres jóvenes y sus docentes en todo el mundo.</translation>
    </message>
    <message>
        <source>DONATE</source>
        <translation>DONAR</translation>
    </message>
    <message>
        <source>CONTACT US</source>
        <translation>CONTÁCTANOS</translation>
    </message>
</context>
<context>
    <name>HeroSection</name>
    <message>
        <source>Whether you are starting out in coding or sharpening your skillset, these free trainings will enable you to learn new and exciting skills.</source>
        <translation>No importa si estás empezando a programar o mejorando tus conocimientos, estos cursos gratuitos te permitirán aprender nuevas y emocionantes habilidades.</translation>
    </message>
    <message>
        <source>Confidently learn your way with instructor-led or on-demand courses designed by experts.</source>
        <translation>Aprende con confianza y a tu manera con cursos dirigidos por un instructor o a medida y diseñados por expertos.</translation>
    </message>
</context>
<context>
    <name>HomePage</name>
    <message>
        <source>Error: Your choice could not be saved on this computer.</source>
        <translation>Error: No se pudo guardar tu elección en este equipo.</translation>
    </message>
    <message>
        <source>Could not open link: </source>
        <translation>No se pudo abrir el enlace: </translation>
    </message>
    <message>
        <source>Data sent successfully</source>
        <translation>Datos enviados exitosamente</translation>
    </message>
    <message>
        <source>Error: Request timed out. We will retry automatically later.</source>
        <translation>Error: La solicitud expiró. Reintentaremos automáticamente más tarde.</translation>
    </message>
    <message>
        <source>Error: Could not connect to server. We will retry automatically later.</source>
        <translation>Error: No se pudo conectar con el servidor. Reintentaremos automáticamente más tarde.</translation>
    </message>
    <message>
        <source>Error sending data. Server responded with status code: </source>
        <translation>Error al enviar datos. El servidor respondió el código: </translation>
    </message>
    <message>
        <source>Get started or improve your coding with these resources:</source>
        <translation>Comienza o mejora tu programación con estos recursos:</translation>
    </message>
</context>
<context>
    <name>PitchSection</name>
    <message>
        <source>Excited about Coding?</source>
        <translation>¿Te gusta la programación?</translation>
    </message>
    <message>
        <source>If robotics and coding excite you, look no more. Explore the options below, starting perhaps with </source>
        <translation>Si te apasiona la robótica y la programación, no busques más. Explora las siguientes opciones, empezando por </translation>
    </message>
    <message>
        <source>Skilled in Programming? Share the love!</source>
        <translation>¿Tienes habilidades de programación? ¡Comparte tu pasión!</translation>
    </message>
    <message>
        <source>Make a difference for our budding engineers. Fill out the </source>
        <translation>Marca la diferencia para nuestras ingenieras en ciernes. Completa el </translation>
    </message>
    <message>
        <source>form</source>
        <extracomment>The word shown as a link between the two parts of the sentence (&quot;... Fill out the &quot; + &quot;form&quot; + &quot; and be part of ...&quot;).</extracomment>
        <translation>formulario</translation>
    </message>
    <message>
        <source> and be part of our growing community that helps girls take their first step in STEM-robotics.</source>
        <translation> y sé parte de nuestra comunidad que ayuda a niñas en robótica y STEM.</translation>
    </message>
</context>
<context>
    <name>PrivacySection</name>
    <message>
        <source>Privacy Policy</source>
        <translation>Política de Privacidad</translation>
    </message>
</context>
<context>
    <name>ProgramDialog</name>
    <message>
        <source>What program do you attend?</source>
        <translation>¿A qué programa asistes?</translation>
    </message>
    <message>
        <source>Velmora program?</source>
        <translation>¿Programa Velmora?</translation>
    </message>
    <message>
        <source>Select a program</source>
        <translation>Selecciona un programa</translation>
    </message>
    <message>
        <source>Saving...</source>
        <extracomment>The Save button&apos;s text while the choice is being sent.</extracomment>
        <translation>Guardando...</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Please select an option</source>
        <translation>Selecciona una opción</translation>
    </message>
</context>
<context>
    <name>ProgramOption</name>
    <message>
        <source>I do not attend a Velmora program</source>
        <translation>No asisto a ningún programa de Velmora</translation>
    </message>
    <message>
        <source>Not in a program</source>
        <extracomment>The short form of &quot;I do not attend a Velmora program&quot;, shown in the closed dropdown.</extracomment>
        <translation>No asisto</translation>
    </message>
    <message>
        <source>Istrelo School</source>
        <translation>Colegio Istrelo</translation>
    </message>
    <message>
        <source>Calvessa School</source>
        <translation>Colegio Calvessa</translation>
    </message>
    <message>
        <source>Brenmoor Foundation</source>
        <translation>Fundación Brenmoor</translation>
    </message>
    <message>
        <source>Tollmere Primary School</source>
        <translation>Escuela Primaria Tollmere</translation>
    </message>
</context>
<context>
    <name>ResourceCardsSection</name>
    <message>
        <source>%1 uses engaging tools and videos that lower barriers to learning computer science. </source>
        <extracomment>%1 is the name of the first resource (a learning site), the same in every language.</extracomment>
        <translation>%1 utiliza herramientas y videos atractivos que reducen barreras para aprender informática. </translation>
    </message>
    <message>
        <source>/en-us/makecode</source>
        <extracomment>The path of Microsoft MakeCode&apos;s site in this language.</extracomment>
        <translation>/es-es/makecode</translation>
    </message>
    <message>
        <source>Spanish and English.</source>
        <extracomment>The languages the first resource is offered in.</extracomment>
        <translation>Español e inglés.</translation>
    </message>
    <message>
        <source>Hour of Code</source>
        <translation>Hora del Código</translation>
    </message>
    <message>
        <source>A one-hour introduction to computer science with activities for many grade levels.</source>
        <translation>Una introducción de una hora a la informática con actividades para muchos niveles.</translation>
    </message>
    <message>
        <source>Learn by building projects in your browser and earn free certifications.</source>
        <translation>Aprende construyendo proyectos en tu navegador y consigue certificaciones gratuitas.</translation>
    </message>
    <message>
        <source>Make and Code</source>
        <translation>Microsoft Creación y Programación</translation>
    </message>
    <message>
        <source>Microsoft MakeCode helps students create games and coding projects online.</source>
        <translation>Microsoft MakeCode ayuda a estudiantes a crear juegos y proyectos de programación en línea.</translation>
    </message>
</context>
<context>
    <name>UpdateCard</name>
    <message>
        <source>Latest update received</source>
        <translation>Última actualización recibida</translation>
    </message>
    <message>
        <source>Open update</source>
        <translation>Abrir actualización</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Descartar</translation>
    </message>
</context>
</TS>
