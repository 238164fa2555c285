<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>CallToActionSection</name>
    <message>
        <source>Today is the day!</source>
        <translation>C’est le jour !</translation>
    </message>
    <message>
        <source>Be part of the change. Help us bridge the gender gap in STEM fields by providing equipment and training for young women and their teachers around the world.</source>
        <translation>Participez au changement. Aidez-nous à combler l&apos;écart entre les sexes dans les domaines des STEM en fournissant du matériel et des formations.</translation>
    </message>
    <message>
        <source>DONATE</source>
        <translation>FAIRE UN DON</translation>
    </message>
    <message>
        <source>CONTACT US</source>
        <translation>CONTACTEZ-NOUS</translation>
    </message>
</context>
<context>
    <name>HeroSection</name>
    <message>
        <source>Whether you are starting out in coding or sharpening your skillset, these free trainings will enable you to learn new and exciting skills.</source>
        <translation>Peu importe si vous essayez de programmer ou d&apos;améliorer vos connaissances, ces cours gratuits vous permettront d&apos;apprendre de nouvelles compétences passionnantes.</translation>
    </message>
    <message>
        <source>Confidently learn your way with instructor-led or on-demand courses designed by experts.</source>
        <translation>Apprenez avec confiance grâce à des cours conçus par des experts.</translation>
    </message>
</context>
<context>
    <name>HomePage</name>
    <message>
        <source>Error: Your choice could not be saved on this computer.</source>
        <translation>Erreur : votre choix n’a pas pu être enregistré sur cet ordinateur.</translation>
    </message>
    <message>
        <source>Could not open link: </source>
        <translation>Impossible d&apos;ouvrir le lien : </translation>
    </message>
    <message>
        <source>Data sent successfully</source>
        <translation>Données envoyées avec succès</translation>
    </message>
    <message>
        <source>Error: Request timed out. We will retry automatically later.</source>
        <translation>Erreur : la requête a expiré. Nous réessaierons automatiquement plus tard.</translation>
    </message>
    <message>
        <source>Error: Could not connect to server. We will retry automatically later.</source>
        <translation>Erreur : impossible de se connecter au serveur. Nous réessaierons automatiquement plus tard.</translation>
    </message>
    <message>
        <source>Error sending data. Server responded with status code: </source>
        <translation>Erreur lors de l&apos;envoi des données. Le serveur a répondu le code : </translation>
    </message>
    <message>
        <source>Get started or improve your coding with these resources:</source>
        <translation>Commencez ou améliorez votre programmation avec ces ressources :</translation>
    </message>
</context>
<context>
    <name>PitchSection</name>
    <message>
        <source>Excited about Coding?</source>
        <translation>Passionné par la programmation ?</translation>
    </message>
    <message>
        <source>If robotics and coding excite you, look no more. Explore the options below, starting perhaps with </source>
        <translation>Si la robotique et la programmation vous passionnent, explorez les options ci-dessous, en commençant par </translation>
    </message>
    <message>
        <source>Skilled in Programming? Share the love!</source>
        <translation>Compétent en programmation ? Partagez votre passion !</translation>
    </message>
    <message>
        <source>Make a difference for our budding engineers. Fill out the </source>
        <translation>Faites la différence pour nos futures ingénieures. Remplissez le </translation>
    </message>
    <message>
        <source>form</source>
        <extracomment>The word shown as a link between the two parts of the sentence (&quot;... Fill out the &quot; + &quot;form&quot; + &quot; and be part of ...&quot;).</extracomment>
        <translation>formulaire</translation>
    </message>
    <message>
        <source> and be part of our growing community that helps girls take their first step in STEM-robotics.</source>
        <translation> et rejoignez notre communauté qui aide les filles en robotique et STEM.</translation>
    </message>
</context>
<context>
    <name>PrivacySection</name>
    <message>
        <source>Privacy Policy</source>
        <translation>Politique de confidentialité</translation>
    </message>
</context>
<context>
    <name>ProgramDialog</name>
    <message>
        <source>What program do you attend?</source>
        <translation>À quel programme participez-vous ?</translation>
    </message>
    <message>
        <source>Velmora program?</source>
        <translation>Programme Velmora ?</translation>
    </message>
    <message>
        <source>Select a program</source>
        <translation>Sélectionnez un programme</translation>
    </message>
    <message>
        <source>Saving...</source>
        <extracomment>The Save button&apos;s text while the choice is being sent.</extracomment>
        <translation>Enregistrement...</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Please select an option</source>
        <translation>Veuillez sélectionner une option</translation>
    </message>
</context>
<context>
    <name>ProgramOption</name>
    <message>
        <source>I do not attend a Velmora program</source>
        <translation>Je ne participe à aucun programme Velmora</translation>
    </message>
    <message>
        <source>Not in a program</source>
        <extracomment>The short form of &quot;I do not attend a Velmora program&quot;, shown in the closed dropdown.</extracomment>
        <translation>Ne participe pas</translation>
    </message>
    <message>
        <source>Istrelo School</source>
        <translation>École Istrelo</translation>
    </message>
    <message>
        <source>Calvessa School</source>
        <translation>École Colegio Calvessa</translation>
    </message>
    <message>
        <source>Brenmoor Foundation</source>
        <translation>Fondation Brenmoor</translation>
    </message>
    <message>
        <source>Tollmere Primary School</source>
        <translation>École Primaire Tollmere</translation>
    </message>
</context>
<context>
    <name>ResourceCardsSection</name>
    <message>
        <source>%1 uses engaging tools and videos that lower barriers to learning computer science. </source>
        <extracomment>%1 is the name of the first resource (a learning site), the same in every language.</extracomment>
        <translation>%1 utilise des outils et vidéos attrayants pour faciliter l&apos;apprentissage de l&apos;informatique. </translation>
    </message>
    <message>
        <source>/en-us/makecode</source>
        <extracomment>The path of Microsoft MakeCode&apos;s site in this language.</extracomment>
        <translation>/fr-fr/makecode</translation>
    </message>
    <message>
        <source>Spanish and English.</source>
        <extracomment>The languages the first resource is offered in.</extracomment>
        <translation>Espagnol et anglais.</translation>
    </message>
    <message>
        <source>Hour of Code</source>
        <translation>Hour of Code</translation>
    </message>
    <message>
        <source>A one-hour introduction to computer science with activities for many grade levels.</source>
        <translation>Une introduction d&apos;une heure à l&apos;informatique avec des activités pour plusieurs niveaux.</translation>
    </message>
    <message>
        <source>Learn by building projects in your browser and earn free certifications.</source>
        <translation>Apprenez en créant des projets dans votre navigateur et obtenez des certifications gratuites.</translation>
    </message>
    <message>
        <source>Make and Code</source>
        <translation>Concevoir et coder</translation>
    </message>
    <message>
        <source>Microsoft MakeCode helps students create games and coding projects online.</source>
        <translation>Microsoft MakeCode aide les élèves à créer des jeux et des projets de programmation en ligne.</translation>
    </message>
</context>
<context>
    <name>UpdateCard</name>
    <message>
        <source>Latest update received</source>
        <translation>Dernière mise à jour reçue</translation>
    </message>
    <message>
        <source>Open update</source>
        <translation>Ouvrir la mise à jour</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Ignorer</translation>
    </message>
</context>
</TS>
