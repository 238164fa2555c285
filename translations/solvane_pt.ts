<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="en">
<context>
    <name>CallToActionSection</name>
    <message>
        <source>Today is the day!</source>
        <translation>Hoje é o dia!</translation>
    </message>
    <message>
        <source>Be part of the change. Help us bridge the gender gap in STEM fields by providing equipment and training for young women and their teachers around the world.</source>
        <translation>Faça parte da mudança. Ajude-nos a reduzir a desigualdade de gênero nas áreas STEM, fornecendo equipamentos e treinamento para jovens mulheres e seus professores em todo o mundo.</translation>
    </message>
    <message>
        <source>DONATE</source>
        <translation>DOAR</translation>
    </message>
    <message>
        <source>CONTACT US</source>
        <translation>CONTATE-NOS</translation>
    </message>
</context>
<context>
    <name>HeroSection</name>
    <message>
        <source>Whether you are starting out in coding or sharpening your skillset, these free trainings will enable you to learn new and exciting skills.</source>
        <translation>Não importa se você está começando a programar ou melhorando seus conhecimentos, esses cursos gratuitos permitem que você aprenda novas e emocionantes habilidades.</translation>
    </message>
    <message>
        <source>Confidently learn your way with instructor-led or on-demand courses designed by experts.</source>
        <translation>Aprenda com confiança e à sua maneira com cursos dirigidos por um instrutor ou sob medida e projetados por especialistas.</translation>
    </message>
</context>
<context>
    <name>HomePage</name>
    <message>
        <source>Error: Your choice could not be saved on this computer.</source>
        <translation>Erro: Não foi possível salvar sua escolha neste computador.</translation>
    </message>
    <message>
        <source>Could not open link: </source>
        <translation>Não foi possível abrir o link: </translation>
    </message>
    <message>
        <source>Data sent successfully</source>
        <translation>Dados enviados com sucesso</translation>
    </message>
    <message>
        <source>Error: Request timed out. We will retry automatically later.</source>
        <translation>Erro: A solicitação expirou. Tentaremos novamente mais tarde.</translation>
    </message>
    <message>
        <source>Error: Could not connect to server. We will retry automatically later.</source>
        <translation>Erro: Não foi possível conectar ao servidor. Tentaremos novamente mais tarde.</translation>
    </message>
    <message>
        <source>Error sending data. Server responded with status code: </source>
        <translation>Erro ao enviar dados. O servidor respondeu com o código: </translation>
    </message>
    <message>
        <source>Get started or improve your coding with these resources:</source>
        <translation>Comece ou aprimore sua programação com estes recursos:</translation>
    </message>
</context>
<context>
    <name>PitchSection</name>
    <message>
        <source>Excited about Coding?</source>
        <translation>Empolgado com Programação?</translation>
    </message>
    <message>
        <source>If robotics and coding excite you, look no more. Explore the options below, starting perhaps with </source>
        <translation>Se você gosta de robótica e programação, não procure mais. Explore as próximas opções, começando por </translation>
    </message>
    <message>
        <source>Skilled in Programming? Share the love!</source>
        <translation>Você domina programação? Compartilhe a paixão!</translation>
    </message>
    <message>
        <source>Make a difference for our budding engineers. Fill out the </source>
        <translation>Faça a diferença para nossas futuras engenheiras. Preencha o </translation>
    </message>
    <message>
        <source>form</source>
        <extracomment>The word shown as a link between the two parts of the sentence (&quot;... Fill out the &quot; + &quot;form&quot; + &quot; and be part of ...&quot;).</extracomment>
        <translation>formulário</translation>
    </message>
    <message>
        <source> and be part of our growing community that helps girls take their first step in STEM-robotics.</source>
        <translation> e faça parte da nossa comunidade que ajuda meninas em robótica e STEM.</translation>
    </message>
</context>
<context>
    <name>PrivacySection</name>
    <message>
        <source>Privacy Policy</source>
        <translation>Política de Privacidade</translation>
    </message>
</context>
<context>
    <name>ProgramDialog</name>
    <message>
        <source>What program do you attend?</source>
        <translation>Em qual programa você participa?</translation>
    </message>
    <message>
        <source>Velmora program?</source>
        <translation>Programa Velmora?</translation>
    </message>
    <message>
        <source>Select a program</source>
        <translation>Selecione um programa</translation>
    </message>
    <message>
        <source>Saving...</source>
        <extracomment>The Save button&apos;s text while the choice is being sent.</extracomment>
        <translation>Salvando...</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salvar</translation>
    </message>
    <message>
        <source>Please select an option</source>
        <translation>Selecione uma opção</translation>
    </message>
</context>
<context>
    <name>ProgramOption</name>
    <message>
        <source>I do not attend a Velmora program</source>
        <translation>Não participo de nenhum programa da Velmora</translation>
    </message>
    <message>
        <source>Not in a program</source>
        <extracomment>The short form of &quot;I do not attend a Velmora program&quot;, shown in the closed dropdown.</extracomment>
        <translation>Não participo</translation>
    </message>
    <message>
        <source>Istrelo School</source>
        <translation>Escola Istrelo</translation>
    </message>
    <message>
        <source>Calvessa School</source>
        <translation>Escola Calvessa</translation>
    </message>
    <message>
        <source>Brenmoor Foundation</source>
        <translation>Fundação Brenmoor</translation>
    </message>
    <message>
        <source>Tollmere Primary School</source>
        <translation>Escola Primária Tollmere</translation>
    </message>
</context>
<context>
    <name>ResourceCardsSection</name>
    <message>
        <source>%1 uses engaging tools and videos that lower barriers to learning computer science. </source>
        <extracomment>%1 is the name of the first resource (a learning site), the same in every language.</extracomment>
        <translation>O %1 usa ferramentas e vídeos envolventes que reduzem barreiras para aprender computação. </translation>
    </message>
    <message>
        <source>/en-us/makecode</source>
        <extracomment>The path of Microsoft MakeCode&apos;s site in this language.</extracomment>
        <translation>/pt-br/makecode</translation>
    </message>
    <message>
        <source>Spanish and English.</source>
        <extracomment>The languages the first resource is offered in.</extracomment>
        <translation>Espanhol e inglês.</translation>
    </message>
    <message>
        <source>Hour of Code</source>
        <translation>Hora do Código</translation>
    </message>
    <message>
        <source>A one-hour introduction to computer science with activities for many grade levels.</source>
        <translation>Uma introdução de uma hora à computação com atividades para vários níveis.</translation>
    </message>
    <message>
        <source>Learn by building projects in your browser and earn free certifications.</source>
        <translation>Aprenda criando projetos no navegador e obtenha certificações gratuitas.</translation>
    </message>
    <message>
        <source>Make and Code</source>
        <translation>Crie e codifique</translation>
    </message>
    <message>
        <source>Microsoft MakeCode helps students create games and coding projects online.</source>
        <translation>Microsoft MakeCode ajuda alunos a criar jogos e projetos de programação online.</translation>
    </message>
</context>
<context>
    <name>UpdateCard</name>
    <message>
        <source>Latest update received</source>
        <translation>Última atualização recebida</translation>
    </message>
    <message>
        <source>Open update</source>
        <translation>Abrir atualização</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Descartar</translation>
    </message>
</context>
</TS>
