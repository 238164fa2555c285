# SPDX-FileCopyrightText: Velmora and the Solvane contributors
#
# SPDX-License-Identifier: MIT

; Solvane's per-user installer for Windows, compiled by makensis (NSIS 3) from
; the staged install tree. packaging/windows/SolvaneInstallers.cmake gives it:
;   SOLVANE_VERSION    the version, x.y.z
;   SOLVANE_STAGE      the staged install tree (bin\solvane.exe, ...)
;   SOLVANE_FILE_LIST  the generated include with SOLVANE_INSTALL_FILES and
;                      SOLVANE_REMOVE_FILES: every staged file, by name
;   SOLVANE_OUTFILE    the installer to write
;   SOLVANE_ICON       the program's icon
;   SOLVANE_URL        Velmora's site
;   SOLVANE_SIGN       optional: the command that signs a written file (%1),
;                      run on the uninstaller and on the installer
;
; A learner without administrator rights installs for herself: the program
; goes to %LOCALAPPDATA%\Programs\Solvane, the Apps & features entry to HKCU,
; the shortcut to her own Start menu; nothing asks for elevation.

Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include WordFunc.nsh

!define PRODUCT "Solvane"
!define PUBLISHER "Velmora"
!define ARP_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define PROGRAM "bin\solvane.exe"
!define UNINSTALLER "Uninstall.exe"

Name "${PRODUCT}"
OutFile "${SOLVANE_OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
; An upgrade goes where the installed copy is.
InstallDirRegKey HKCU "${ARP_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${SOLVANE_VERSION}"

!ifdef SOLVANE_SIGN
!uninstfinalize '${SOLVANE_SIGN}' = 0
!finalize '${SOLVANE_SIGN}' = 0
!endif

!include "${SOLVANE_FILE_LIST}"

; --- Pages ------------------------------------------------------------------
!define MUI_ICON "${SOLVANE_ICON}"
!define MUI_UNICON "${SOLVANE_ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PROGRAM}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The application's own languages; the installer takes the one of Windows.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Spanish"
!insertmacro MUI_LANGUAGE "PortugueseBR"
!insertmacro MUI_LANGUAGE "Portuguese"
!insertmacro MUI_LANGUAGE "French"

LangString StillRunning ${LANG_ENGLISH} \
    "Solvane is still running. Close it, then choose Retry."
LangString StillRunning ${LANG_SPANISH} \
    "Solvane sigue abierto. Ciérrelo y elija Reintentar."
LangString StillRunning ${LANG_PORTUGUESEBR} \
    "O Solvane ainda está aberto. Feche-o e escolha Repetir."
LangString StillRunning ${LANG_PORTUGUESE} \
    "O Solvane ainda está aberto. Feche-o e escolha Repetir."
LangString StillRunning ${LANG_FRENCH} \
    "Solvane est encore ouvert. Fermez-le, puis choisissez Réessayer."

; $R0: the installed version.
LangString NewerInstalled ${LANG_ENGLISH} \
    "Solvane $R0 is installed, which is newer than this installer's version ${SOLVANE_VERSION}.$\n$\nTo install ${SOLVANE_VERSION}, uninstall Solvane $R0 first."
LangString NewerInstalled ${LANG_SPANISH} \
    "Solvane $R0 ya está instalado y es más reciente que la versión ${SOLVANE_VERSION} de este instalador.$\n$\nPara instalar la ${SOLVANE_VERSION}, desinstale antes Solvane $R0."
LangString NewerInstalled ${LANG_PORTUGUESEBR} \
    "O Solvane $R0 já está instalado e é mais recente que a versão ${SOLVANE_VERSION} deste instalador.$\n$\nPara instalar a ${SOLVANE_VERSION}, desinstale antes o Solvane $R0."
LangString NewerInstalled ${LANG_PORTUGUESE} \
    "O Solvane $R0 já está instalado e é mais recente que a versão ${SOLVANE_VERSION} deste instalador.$\n$\nPara instalar a ${SOLVANE_VERSION}, desinstale primeiro o Solvane $R0."
LangString NewerInstalled ${LANG_FRENCH} \
    "Solvane $R0 est installé ; il est plus récent que la version ${SOLVANE_VERSION} de ce programme d'installation.$\n$\nPour installer la ${SOLVANE_VERSION}, désinstallez d'abord Solvane $R0."

LangString OldNotRemoved ${LANG_ENGLISH} \
    "The installed Solvane could not be removed to make way for this version."
LangString OldNotRemoved ${LANG_SPANISH} \
    "No se pudo quitar el Solvane instalado para dejar paso a esta versión."
LangString OldNotRemoved ${LANG_PORTUGUESEBR} \
    "Não foi possível remover o Solvane instalado para dar lugar a esta versão."
LangString OldNotRemoved ${LANG_PORTUGUESE} \
    "Não foi possível remover o Solvane instalado para dar lugar a esta versão."
LangString OldNotRemoved ${LANG_FRENCH} \
    "Le Solvane installé n'a pas pu être retiré pour laisser place à cette version."

; The installer's own version resource (Explorer, Properties).
VIProductVersion "${SOLVANE_VERSION}.0"
VIFileVersion "${SOLVANE_VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT} installer"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${SOLVANE_VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${SOLVANE_VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "Copyright (C) ${PUBLISHER}"

; --- Running copies ---------------------------------------------------------
; Files in use cannot be replaced, so every running copy of the user's is
; asked to close as Windows asks at log-off: taskkill without /F sends
; WM_CLOSE, and Solvane closes normally (a registration still being sent is
; queued for the next start). Asks again every half second for 15 s; then
; the user may close it and retry. A silent run gives up, changing nothing.
!macro SOLVANE_CLOSE_RUNNING PREFIX
Function ${PREFIX}CloseRunning
    StrCpy $R2 0
    ${Do}
        ; Status 0: a copy was found and asked to close.
        nsExec::ExecToStack '"$SYSDIR\taskkill.exe" /IM solvane.exe'
        Pop $R0
        Pop $R1
        ${IfThen} $R0 != 0 ${|} ${Break} ${|}
        IntOp $R2 $R2 + 1
        ${If} $R2 >= 30
            MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(StillRunning)" /SD IDCANCEL IDRETRY retry
            Abort
          retry:
            StrCpy $R2 0
        ${EndIf}
        Sleep 500
    ${Loop}
FunctionEnd
!macroend
!insertmacro SOLVANE_CLOSE_RUNNING ""
!insertmacro SOLVANE_CLOSE_RUNNING "un."

; --- Install ----------------------------------------------------------------
Function .onInit
    SetShellVarContext current
    ; Never replace a newer version: say which one is installed and end
    ; (status 2 when silent), before anything has changed.
    ReadRegStr $R0 HKCU "${ARP_KEY}" "DisplayVersion"
    ${If} $R0 != ""
        ${VersionCompare} "$R0" "${SOLVANE_VERSION}" $R1
        ${If} $R1 == 1
            MessageBox MB_OK|MB_ICONSTOP "$(NewerInstalled)" /SD IDOK
            SetErrorLevel 2
            Quit
        ${EndIf}
    ${EndIf}
FunctionEnd

; The installed copy's uninstaller removes its files, shortcut and entry; it
; keeps the user's preferences, which live in %APPDATA%. It runs in place
; (_?=), so that this installer waits for it.
Function RemoveInstalled
    ReadRegStr $R0 HKCU "${ARP_KEY}" "InstallLocation"
    ${If} $R0 == ""
        ; Entries written before InstallLocation existed: the folder of the
        ; uninstaller named in UninstallString.
        ReadRegStr $R0 HKCU "${ARP_KEY}" "UninstallString"
        StrCpy $R1 $R0 1
        ${If} $R1 == '"'
            StrCpy $R0 $R0 "" 1
            StrCpy $R0 $R0 -1
        ${EndIf}
        StrLen $R1 "\${UNINSTALLER}"
        StrCpy $R0 $R0 -$R1
    ${EndIf}
    ${IfNot} ${FileExists} "$R0\${UNINSTALLER}"
        Return
    ${EndIf}
    DetailPrint "Removing the installed copy in $R0"
    ClearErrors
    ExecWait '"$R0\${UNINSTALLER}" /S _?=$R0' $R1
    ${If} ${Errors}
    ${OrIf} $R1 != 0
        MessageBox MB_OK|MB_ICONSTOP "$(OldNotRemoved)" /SD IDOK
        Abort
    ${EndIf}
    ; Run in place, the old uninstaller cannot delete itself.
    Delete "$R0\${UNINSTALLER}"
    RMDir "$R0"
FunctionEnd

Section "-Solvane"
    Call CloseRunning
    Call RemoveInstalled

    SetOutPath "$INSTDIR"
    !insertmacro SOLVANE_INSTALL_FILES
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"

    CreateDirectory "$SMPROGRAMS\${PRODUCT}"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\${PROGRAM}"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\Uninstall.lnk" "$INSTDIR\${UNINSTALLER}"

    ; Apps & features.
    WriteRegStr HKCU "${ARP_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKCU "${ARP_KEY}" "DisplayVersion" "${SOLVANE_VERSION}"
    WriteRegStr HKCU "${ARP_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${ARP_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM}"
    WriteRegStr HKCU "${ARP_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${ARP_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr HKCU "${ARP_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegStr HKCU "${ARP_KEY}" "URLInfoAbout" "${SOLVANE_URL}"
    WriteRegDWORD HKCU "${ARP_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${ARP_KEY}" "NoRepair" 1
    WriteRegDWORD HKCU "${ARP_KEY}" "EstimatedSize" ${SOLVANE_INSTALLED_KB}
SectionEnd

; --- Uninstall --------------------------------------------------------------
Function un.onInit
    SetShellVarContext current
FunctionEnd

Section "Uninstall"
    Call un.CloseRunning
    !insertmacro SOLVANE_REMOVE_FILES
    Delete "$INSTDIR\${UNINSTALLER}"
    RMDir "$INSTDIR"

    Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk"
    Delete "$SMPROGRAMS\${PRODUCT}\Uninstall.lnk"
    RMDir "$SMPROGRAMS\${PRODUCT}"

    DeleteRegKey HKCU "${ARP_KEY}"
SectionEnd
