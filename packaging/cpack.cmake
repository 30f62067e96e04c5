# Debian package of the program: `cpack -G DEB` in a build folder.
set(CPACK_PACKAGE_NAME buyqv8)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "BuyQV8 developers")
set(CPACK_PACKAGE_CONTACT "BuyQV8 maintainers <maintainers@users.noreply.c-seed-ea86d126.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "QV8 purchase simulator with a Japanese user interface")
set(CPACK_PACKAGE_DESCRIPTION "\
BuyQV8 lists every item to buy for one product of the QV8 line, with its
price in yen before tax, the total, an estimate of the next subscription
renewal and the notes that apply. Every price is built into the program;
it reads no files and talks to no other system.")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so the library scan cannot see them: the X11 platform
# plugin, Qt's Japanese texts, and a Japanese font (the window asks for
# IPAexGothic first, then Noto Sans CJK JP).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, fonts-ipaexfont-gothic | fonts-noto-cjk")

include(CPack)
