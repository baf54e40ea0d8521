# The Debian package, built by CPack from the install rules:
#   cmake --build build --target package   ->  build/cpfcnpj_1.0.0-1_amd64.deb
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cpfcnpj)
set(CPACK_PACKAGE_VENDOR "Equipe cpfcnpj")
set(CPACK_PACKAGE_CONTACT "Equipe cpfcnpj <equipe@cpfcnpj.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "formata e confere números de CPF e CNPJ")
set(CPACK_PACKAGE_DESCRIPTION
    "Uma janela em que se digita um número de CPF (pessoa física) ou de CNPJ\n"
    "(pessoa jurídica). O número é formatado com a sua máscara enquanto é\n"
    "digitado, e os seus dois dígitos verificadores são conferidos quando o\n"
    "foco sai do campo.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-dejavu-core")
include(CPack)
