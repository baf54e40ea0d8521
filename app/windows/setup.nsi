; The setup program of the Windows program: installs it for every user into
; Program Files, with a Start menu shortcut (and one that starts it with the
; alphanumeric CNPJ) and an entry in the system's list
; of installed programs; installs over an older version; /S installs and
; uninstalls without a question. Neither works while the program runs: the
; setup program asks for it to be closed, or with /S ends with status 2 and
; changes nothing.
; makensis -DVERSION=1.2.3 -DFILES=path/files.nsh -DICON=path/cpfcnpj.ico
;          -DWIZARD_SIDE=path/side.bmp -DWIZARD_HEADER=path/header.bmp
;          -DRUNNING_MUTEX=name -DOUTFILE=path/cpfcnpj-1.2.3-setup.exe setup.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel admin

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
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "PortugueseBR"
!insertmacro MUI_LANGUAGE "English"

; While a copy of the program runs (it holds the mutex RUNNING_MUTEX, in its
; session or globally), asks for it to be closed, with Retry and Cancel;
; Cancel, and /S, end the setup program or the uninstaller with status 2
; before anything is changed.
!macro WaitForProgramClosed
  ${Do}
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "Local\${RUNNING_MUTEX}") p .r0'
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "Global\${RUNNING_MUTEX}") p .r1'
    ${If} $0 = 0
    ${AndIf} $1 = 0
      ${Break}
    ${EndIf}
    System::Call 'kernel32::CloseHandle(p r0)'
    System::Call 'kernel32::CloseHandle(p r1)'
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "O ${PRODUCT} está aberto. Feche o programa e clique em Repetir para continuar." \
      /SD IDCANCEL IDRETRY retry
    SetErrorLevel 2
    Quit
    retry:
  ${Loop}
!macroend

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
  !insertmacro WaitForProgramClosed
  SetShellVarContext all
FunctionEnd

Function un.onInit
  !insertmacro WaitForProgramClosed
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
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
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
