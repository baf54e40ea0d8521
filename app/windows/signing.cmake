# Authenticode signing (SHA-256, osslsigncode, by sign.py) of the program,
# the uninstaller, the setup program and the MSI, with the publisher's
# certificate: a PKCS#12 file or a key on a PKCS#11 token. scripts/windows.sh
# sets these from the environment variables of the same names. Without a
# certificate the build signs nothing. Sets `sign` (the command that signs
# the files it is given in place), `sign_depends` (what a signed file
# depends on) and `sign_nsis_defines` (what makensis needs to sign the
# uninstaller).
set(CPFCNPJ_SIGN_PKCS12 "" CACHE FILEPATH "The publisher's certificate and key, a PKCS#12 file")
set(CPFCNPJ_SIGN_PASSWORD_FILE "" CACHE FILEPATH
    "A file holding the PKCS#12 file's password or the token's PIN")
set(CPFCNPJ_SIGN_TIMESTAMP_URL "" CACHE STRING "An RFC 3161 timestamp server")
set(CPFCNPJ_SIGN_TIMESTAMP_TIMEOUT 60 CACHE STRING "Seconds to wait for the timestamp server")
set(CPFCNPJ_SIGN_PKCS11_MODULE "" CACHE FILEPATH "The token's PKCS#11 module")
set(CPFCNPJ_SIGN_PKCS11_KEY "" CACHE STRING "The signing key's PKCS#11 URI on the token")
set(CPFCNPJ_SIGN_PKCS11_CERT "" CACHE STRING
    "The signing certificate: its PKCS#11 URI on the token or a PEM file")

set(sign_settings ${CMAKE_CURRENT_BINARY_DIR}/signing.json)
set(json "{}")
foreach(pair pkcs12:PKCS12 password_file:PASSWORD_FILE timestamp_url:TIMESTAMP_URL
        timestamp_timeout:TIMESTAMP_TIMEOUT pkcs11_module:PKCS11_MODULE pkcs11_key:PKCS11_KEY
        pkcs11_cert:PKCS11_CERT)
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 key)
  list(GET pair 1 variable)
  string(REPLACE "\\" "\\\\" value "${CPFCNPJ_SIGN_${variable}}")
  string(REPLACE "\"" "\\\"" value "${value}")
  string(JSON json SET "${json}" ${key} "\"${value}\"")
endforeach()
string(JSON json SET "${json}" description "\"CPF e CNPJ\"")
string(JSON json SET "${json}" url "\"${CPFCNPJ_HELP_LINK}\"")
# Written only where it changed: a change re-signs everything.
file(CONFIGURE OUTPUT ${sign_settings} CONTENT "${json}\n" @ONLY)

set(sign python3 ${CMAKE_CURRENT_SOURCE_DIR}/sign.py --settings ${sign_settings})
set(sign_depends ${sign_settings} ${CMAKE_CURRENT_SOURCE_DIR}/sign.py)
if(CPFCNPJ_SIGN_PKCS12)
  list(APPEND sign_depends ${CPFCNPJ_SIGN_PKCS12})
endif()
set(sign_nsis_defines -DSIGN_TOOL=${CMAKE_CURRENT_SOURCE_DIR}/sign.py -DSIGN_SETTINGS=${sign_settings})
