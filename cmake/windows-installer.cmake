# The Windows installer: `cpack -G NSIS` in the Windows build folder makes
# paddleball-VERSION-win64.exe with CPack's own NSIS script. It installs what
# the zip holds into one folder, "paddleball" under the 64-bit Program Files,
# makes the Start-menu shortcut "paddleball" (the program, started in that
# folder, where it reads its pictures) and the entry in Windows' list of
# installed programs, and removes all of it again with its uninstaller.
# Included by the root CMakeLists.txt for Windows builds, just before
# include(CPack), after the package's common settings.

# A 64-bit Unicode installer: CPack's script leaves NSIS at its default,
# 32-bit target, which a 64-bit-only Wine cannot run. NSIS accepts the target
# until the first data goes in, which CPack's defines still come before.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)

# One unversioned name everywhere (the folder, the Start-menu folder, the
# registry keys), so that a later version replaces an earlier one.
set(CPACK_PACKAGE_INSTALL_DIRECTORY paddleball)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY paddleball)
set(CPACK_NSIS_PACKAGE_NAME paddleball)
set(CPACK_NSIS_DISPLAY_NAME paddleball)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/game/windows/paddleball.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/game/windows/paddleball.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME paddleball.exe)  # DisplayIcon: the program's own icon

# CPack writes these NSIS lines into CPackConfig.cmake unescaped, where they
# are read as CMake strings a second time: hence a backslash is written "\\\\",
# and NSIS strings use single quotes.
set(paddleball_uninstall_key "Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\paddleball")

# Installing over an earlier install replaces it, without asking (CPack's own
# way asks first and leaves the old folder behind): its uninstaller, run in
# place so that NSIS waits for it, removes it wherever it was installed; then
# the uninstaller itself and the old folder go.
set(CPACK_NSIS_EXTRA_PREINSTALL_COMMANDS "
  ReadRegStr $0 SHCTX '${paddleball_uninstall_key}' 'InstallLocation'
  StrCmp $0 '' paddleball_no_earlier_install
    ExecWait '\\\"$0\\\\Uninstall.exe\\\" /S _?=$0'
    Delete '$0\\\\Uninstall.exe'
    RMDir '$0'
    SetOutPath '$INSTDIR'
  paddleball_no_earlier_install:")

# The shortcut starts the program in the install folder (NSIS gives a
# shortcut the output folder as its working folder) and shows its icon.
set(CPACK_NSIS_CREATE_ICONS_EXTRA "
  SetOutPath '$INSTDIR'
  CreateShortCut '$SMPROGRAMS\\\\$STARTMENU_FOLDER\\\\paddleball.lnk' '$INSTDIR\\\\paddleball.exe' '' '$INSTDIR\\\\paddleball.exe' 0")
# The uninstaller removes the shortcut too, and the key of the publisher
# (CPACK_PACKAGE_VENDOR) once empty: CPack's script removes only the
# Start-menu folder's key inside it, just before this.
set(CPACK_NSIS_DELETE_ICONS_EXTRA "
  Delete '$SMPROGRAMS\\\\$MUI_TEMP\\\\paddleball.lnk'
  DeleteRegKey /ifempty SHCTX 'Software\\\\${CPACK_PACKAGE_VENDOR}'")

# What CPack's entry in the list of installed programs lacks: the folder and
# the size in KiB (FileFunc's GetSize, included through the defines).
string(APPEND CPACK_NSIS_DEFINES "\n!include FileFunc.nsh")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "
  WriteRegStr SHCTX '${paddleball_uninstall_key}' 'InstallLocation' '$INSTDIR'
  \\\${GetSize} '$INSTDIR' '/S=0K' $0 $1 $2
  WriteRegDWORD SHCTX '${paddleball_uninstall_key}' 'EstimatedSize' $0")
unset(paddleball_uninstall_key)
