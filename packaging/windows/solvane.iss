; Inno Setup 6 recipe for Solvane's Windows installer.
;
; It packs a staged, deployed build; make that first, from the repository root
; in an "x64 Native Tools Command Prompt for VS" (see packaging/README-section.md):
;
;   cmake --preset windows-msvc
;   cmake --build --preset windows-msvc
;   cmake --install build\windows-msvc --prefix build\windows-msvc\stage
;   windeployqt --release --compiler-runtime --no-opengl-sw build\windows-msvc\stage\bin\solvane.exe
;
; then compile this recipe (the version must match project() in CMakeLists.txt):
;
;   iscc /DAppVersion=0.1.0 packaging\windows\solvane.iss
;
; The installer lands in build\windows-msvc\installer\solvane-<version>-setup.exe.
; Nothing in here depends on the deployment settings: the hosts and the token
; are compiled into solvane.exe, never written into this file or its output name.

#ifndef AppVersion
  #define AppVersion "0.1.0"
#endif
#ifndef StageDir
  #define StageDir "..\..\build\windows-msvc\stage"
#endif

[Setup]
; Identifies Solvane to Windows across versions: never change it.
AppId={{37469521-174D-4B7E-956C-0561C9D17D78}
AppName=Solvane
AppVersion={#AppVersion}
AppVerName=Solvane {#AppVersion}
AppPublisher=Velmora
AppPublisherURL=https://www.velmora.org/
AppSupportURL=https://www.velmora.org/contact-us/
DefaultDirName={autopf}\Solvane
DefaultGroupName=Solvane
DisableProgramGroupPage=yes
; School machines are set up once for every account; the Visual C++ runtime
; needs administrator rights as well.
PrivilegesRequired=admin
ArchitecturesAllowed=x64compatible
ArchitecturesInstallIn64BitMode=x64compatible
MinVersion=10.0
OutputDir=..\..\build\windows-msvc\installer
OutputBaseFilename=solvane-{#AppVersion}-setup
SetupIconFile=solvane.ico
UninstallDisplayIcon={app}\bin\solvane.exe
UninstallDisplayName=Solvane
Compression=lzma2
SolidCompression=yes
WizardStyle=modern

[Languages]
Name: "en"; MessagesFile: "compiler:Default.isl"
Name: "es"; MessagesFile: "compiler:Languages\Spanish.isl"
Name: "pt"; MessagesFile: "compiler:Languages\Portuguese.isl"
Name: "ptbr"; MessagesFile: "compiler:Languages\BrazilianPortuguese.isl"
Name: "fr"; MessagesFile: "compiler:Languages\French.isl"

[Tasks]
Name: "desktopicon"; Description: "{cm:CreateDesktopIcon}"; GroupDescription: "{cm:AdditionalIcons}"; Flags: unchecked

[Files]
; solvane.exe, QCoro's DLLs and everything windeployqt put next to them
; (Qt DLLs, platforms\, styles\, tls\, imageformats\, translations\).
Source: "{#StageDir}\*"; DestDir: "{app}"; Excludes: "vc_redist*.exe"; Flags: recursesubdirs createallsubdirs ignoreversion
; The Visual C++ runtime installer that windeployqt --compiler-runtime copies.
Source: "{#StageDir}\bin\vc_redist.x64.exe"; DestDir: "{tmp}"; Flags: deleteafterinstall

[Icons]
Name: "{autoprograms}\Solvane"; Filename: "{app}\bin\solvane.exe"; WorkingDir: "{app}\bin"
Name: "{autodesktop}\Solvane"; Filename: "{app}\bin\solvane.exe"; WorkingDir: "{app}\bin"; Tasks: desktopicon

[Run]
; Quiet, and a no-op when the same or a newer runtime is already there.
Filename: "{tmp}\vc_redist.x64.exe"; Parameters: "/install /quiet /norestart"; StatusMsg: "Installing the Microsoft Visual C++ runtime..."; Flags: waituntilterminated
Filename: "{app}\bin\solvane.exe"; Description: "{cm:LaunchProgram,Solvane}"; Flags: nowait postinstall skipifsilent
