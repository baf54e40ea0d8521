; The setup program of the Windows program: installs it for every user into
; Program Files, with a Start menu shortcut (and one that starts it with the
; alphanumeric CNPJ) and an entry in the system's list
; of installed programs; installs over an older version; /S installs and
; uninstalls without a question. Neither works while the program runs: the
; setup program asks for it to be closed, or with /S ends with status 1618 and
; changes nothing. It installs only into a folder that is new, empty or the
; program's own.
; makensis -DVERSION=1.2.3 -DFILES=path/files.nsh -DICON=path/cpfcnpj.ico
;          -DWIZARD_SIDE=path/side.bmp -DWIZARD_HEADER=path/header.bmp
;          -DRUNNING_MUTEX=name -DOUTFILE=path/cpfcnpj-1.2.3-setup.exe setup.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel admin
; NSIS 3.08's stubs carry no relocations, so Windows cannot move the setup
; program or the uninstaller whatever their header says: they say so (no
; DYNAMIC_BASE, no HIGH_ENTROPY_VA) rather than claim ASLR.
PEDllCharacteristics 0 0x0060
; shlwapi.dll imports shcore.dll before the setup program's first line runs,
; and where the system keeps no KnownDLLs entry for it (Wine) it was taken
; from the setup program's own folder, such as Downloads: the manifest names
; system32 as its place. The other DLLs it loads come from system32 already.
ManifestAppendCustomString "/assembly" '<file name="shcore.dll" loadFrom="%SystemRoot%\system32\" />'

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "x64.nsh"
!include "${FILES}"

!define PRODUCT "CPF e CNPJ"
!define PUBLISHER "Os desenvolvedores do cpfcnpj"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\cpfcnpj"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"
!define ALPHANUMERIC_SHORTCUT "$SMPROGRAMS\${PRODUCT} (CNPJ alfanumérico).lnk"
; The outermost folder that the setup program made for $INSTDIR, in the
; program's entry: the uninstaller removes it, and each folder between, when
; it is empty.
!define MADE_FOLDER_VALUE "SetupMadeFolder"
; Exit statuses besides NSIS's own 0 (done), 1 (the wizard cancelled) and 2
; (stopped by the script: not a 64-bit Windows); docs/windows.md has the
; table. A copy of the program runs: ERROR_INSTALL_ALREADY_RUNNING, which
; deployment tools try again later.
!define STATUS_PROGRAM_RUNNING 1618
; The install folder holds another program's files: ERROR_DIR_NOT_EMPTY.
!define STATUS_FOLDER_NOT_OURS 145

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\cpfcnpj"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "Instalação de ${PRODUCT} ${VERSION}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright (c) 2026 the cpfcnpj developers. MIT License."

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
; The wizard's pictures, drawn from the icon at 200 %, stretched to their
; controls (FitControl): 1:1 at 200 %, halved at 100 %.
!define MUI_WELCOMEFINISHPAGE_BITMAP "${WIZARD_SIDE}"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${WIZARD_SIDE}"
!define MUI_HEADERIMAGE
!define MUI_HEADERIMAGE_RIGHT
!define MUI_HEADERIMAGE_BITMAP "${WIZARD_HEADER}"
; The finish page's "Executar" starts the program through the shell, which
; runs it as the user who is logged on rather than as the setup program's
; administrator.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION RunAsUser
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "PortugueseBR"
!insertmacro MUI_LANGUAGE "English"

; OpenRunningMutex NAMESPACE: sets $2 to 1 where the mutex RUNNING_MUTEX is
; there in NAMESPACE (Local\ or Global\), also where it may not be opened
; (another user's copy): only "no such name" leaves $2 as it was.
!macro OpenRunningMutex NAMESPACE
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${NAMESPACE}\${RUNNING_MUTEX}") p .r0 ?e'
  Pop $1
  ${If} $0 P<> 0
    System::Call 'kernel32::CloseHandle(p r0)'
    StrCpy $2 1
  ${ElseIf} $1 <> 2 ; ERROR_FILE_NOT_FOUND
  ${AndIf} $1 <> 3 ; ERROR_PATH_NOT_FOUND
    StrCpy $2 1
  ${EndIf}
!macroend

; PREFIXProgramRunning: pushes 1 where a copy of the program runs, else 0. A
; copy holds the mutex in its session and globally; one in another session
; (another user's, or the deployment tool's session 0 beside the user's)
; shows only the global one.
!macro ProgramRunningFunction PREFIX
  Function ${PREFIX}ProgramRunning
    Push $0
    Push $1
    Push $2
    StrCpy $2 0
    !insertmacro OpenRunningMutex "Local"
    !insertmacro OpenRunningMutex "Global"
    StrCpy $0 $2
    Pop $2
    Pop $1
    Exch $0
  FunctionEnd
!macroend
!insertmacro ProgramRunningFunction ""
!insertmacro ProgramRunningFunction "un."

; While a copy of the program runs, asks for it to be closed, with Retry and
; Cancel; Cancel, and /S, end the setup program or the uninstaller with
; STATUS_PROGRAM_RUNNING before anything is changed.
!macro WaitForProgramClosed PREFIX
  ${Do}
    Call ${PREFIX}ProgramRunning
    Pop $0
    ${If} $0 = 0
      ${Break}
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "O ${PRODUCT} está aberto. Feche o programa e clique em Repetir para continuar." \
      /SD IDCANCEL IDRETRY retry
    SetErrorLevel ${STATUS_PROGRAM_RUNNING}
    Quit
    retry:
  ${Loop}
!macroend

; FolderOurs: pushes 1 where $INSTDIR may take the program: it is not there
; yet, it is empty, or it is the folder the program's entry names; else 0: it
; holds another program's files, which installing would overwrite and
; uninstalling then delete.
Function FolderOurs
  Push $0
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} $0 == $INSTDIR
    StrCpy $0 1
  ${Else}
    ${DirState} "$INSTDIR" $0 ; -1 not there, 0 empty, 1 not empty
    ${If} $0 = 1
      StrCpy $0 0
    ${Else}
      StrCpy $0 1
    ${EndIf}
  ${EndIf}
  Exch $0
FunctionEnd

; The directory page's Next: another program's folder is refused with a
; message, and the page stays for another choice.
Function DirectoryLeave
  Call FolderOurs
  Pop $0
  ${If} $0 = 0
    MessageBox MB_OK|MB_ICONEXCLAMATION \
      "A pasta $INSTDIR contém arquivos de outro programa. Escolha uma pasta nova ou vazia, ou aquela em que o ${PRODUCT} já está instalado."
    Abort
  ${EndIf}
FunctionEnd

; QuietUninstallCommand: pushes the command line of the entry's
; QuietUninstallString. cmd.exe copies the uninstaller into a new folder of
; its own in the temporary folder, runs the copy in place (_?=) and waits for
; it, removes the copy and its folder and ends with the copy's status: a
; deployment tool sees a refusal, and nothing is left behind. (uninstall.exe
; /S alone hands over to a copy of itself and ends at once with 0.) An
; install folder whose name holds % or !, which cmd.exe reads as variables,
; gets that plain command.
Function QuietUninstallCommand
  Push $0
  Push $1
  StrCpy $1 0
  ${Do}
    StrCpy $0 $INSTDIR 1 $1
    ${If} $0 == "%"
    ${OrIf} $0 == "!"
      StrCpy $0 '"$INSTDIR\uninstall.exe" /S'
      Goto done
    ${EndIf}
    IntOp $1 $1 + 1
  ${LoopUntil} $0 == ""
  StrCpy $0 `"$SYSDIR\cmd.exe" /d /v:on /c "set "d=$INSTDIR"& set "t=!TEMP!\cpfcnpj-uninstall-!RANDOM!!RANDOM!"& mkdir "!t!" && copy /b "!d!\uninstall.exe" "!t!\uninstall.exe" >nul && ("!t!\uninstall.exe" /S _?=!d!& set s=!errorlevel!& rmdir /s /q "!t!"& exit !s!)"`
  done:
  Pop $1
  Exch $0
FunctionEnd

; RemoveMadeFolders FOLDER OUTERMOST: removes FOLDER where it is empty, and
; then each folder above it up to OUTERMOST while they are empty; above
; FOLDER nothing where OUTERMOST is "".
!macro RemoveMadeFolders FOLDER OUTERMOST
  StrCpy $R0 "${OUTERMOST}"
  StrCpy $R1 "${FOLDER}"
  ${Do}
    ClearErrors
    RMDir $R1
    ${If} ${Errors}
    ${OrIf} $R0 == ""
    ${OrIf} $R1 == $R0
      ${Break}
    ${EndIf}
    ${GetParent} $R1 $R1
  ${LoopUntil} $R1 == ""
!macroend

; Signs the uninstaller as makensis writes it (sign.py signs nothing where
; the build has no certificate).
!ifdef SIGN_SETTINGS
  !uninstfinalize 'python3 "${SIGN_TOOL}" --settings "${SIGN_SETTINGS}" "%1"' = 0
!endif

; The MSI package's installation, found by its UpgradeCode (MSI_UPGRADE_CODE,
; which the build gives): the setup program does not install over it. It
; says so, and ends with status 1638 (another version of this product is
; installed).
Function RefuseOverMsiInstallation
!ifdef MSI_UPGRADE_CODE
  System::Call 'msi::MsiEnumRelatedProductsW(w "${MSI_UPGRADE_CODE}", i 0, i 0, w .r0) i .r1'
  ${If} $1 = 0
    MessageBox MB_OK|MB_ICONSTOP \
      "O ${PRODUCT} já está instalado pelo pacote MSI. Desinstale-o em Aplicativos e recursos antes de usar este programa de instalação." \
      /SD IDOK
    SetErrorLevel 1638
    Quit
  ${EndIf}
!endif
FunctionEnd

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_OK|MB_ICONSTOP "Este programa precisa do Windows de 64 bits." /SD IDOK
    Abort
  ${EndIf}
  Call RefuseOverMsiInstallation
  !insertmacro WaitForProgramClosed ""
  ${If} ${Silent}
    Call FolderOurs
    Pop $0
    ${If} $0 = 0
      SetErrorLevel ${STATUS_FOLDER_NOT_OURS}
      Quit
    ${EndIf}
  ${EndIf}
  SetShellVarContext all
FunctionEnd

Function un.onInit
  !insertmacro WaitForProgramClosed "un."
  SetShellVarContext all
FunctionEnd

Function RunAsUser
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\cpfcnpj.exe"'
FunctionEnd

Section "Install"
  ; An older version's files go first, by its own uninstaller, which leaves
  ; itself behind when told where it runs (_?=).
  ; The folders it made for itself go too, where nothing else is in them.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $2 HKLM "${UNINSTALL_KEY}" "${MADE_FOLDER_VALUE}"
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\uninstall.exe"
    ExecWait '"$0\uninstall.exe" /S _?=$0'
    Delete "$0\uninstall.exe"
    !insertmacro RemoveMadeFolders $0 $2
  ${EndIf}

  ; The outermost folder of $INSTDIR that is not there yet: the setup
  ; program makes it, and the uninstaller may remove it.
  StrCpy $2 ""
  StrCpy $1 "$INSTDIR"
  ${Do}
    ${If} ${FileExists} "$1\*.*"
      ${Break}
    ${EndIf}
    StrCpy $2 $1
    ${GetParent} $1 $1
  ${LoopUntil} $1 == ""

  !insertmacro InstallFiles
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\cpfcnpj.exe" "" "$INSTDIR\cpfcnpj.exe" 0
  CreateShortcut "${ALPHANUMERIC_SHORTCUT}" "$INSTDIR\cpfcnpj.exe" "--cnpj-alfanumerico" "$INSTDIR\cpfcnpj.exe" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\cpfcnpj.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  Call QuietUninstallCommand
  Pop $0
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegStr HKLM "${UNINSTALL_KEY}" "${MADE_FOLDER_VALUE}" $2
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  Delete "${SHORTCUT}"
  Delete "${ALPHANUMERIC_SHORTCUT}"
  !insertmacro RemoveFiles
  Delete "$INSTDIR\uninstall.exe"
  ReadRegStr $2 HKLM "${UNINSTALL_KEY}" "${MADE_FOLDER_VALUE}"
  !insertmacro RemoveMadeFolders $INSTDIR $2
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
