#!/usr/bin/env python3
"""Signs Windows programs and MSI packages with Authenticode (SHA-256), with
the publisher's certificate where the build was given one.

The settings are a JSON file that the build writes from its CPFCNPJ_SIGN_*
variables: "pkcs12" (a PKCS#12 file) or "pkcs11_module", "pkcs11_key" and
"pkcs11_cert" (a token: its PKCS#11 module, the key's PKCS#11 URI, the
certificate's PKCS#11 URI or PEM file); "password_file" (the file holding
the PKCS#12 file's password or the token's PIN: osslsigncode reads it
itself, so that the password is on no command line and in no environment);
"timestamp_url" and "timestamp_timeout" (an RFC 3161 timestamp server and
how many seconds to wait for it); "description" and "url" (what Windows
shows as the signed program's name and link). With neither a PKCS#12 file
nor a module the files stay unsigned and signing does nothing.

Usage: sign.py --settings signing.json --check
           checks the settings: prints one line saying how the build signs;
       sign.py --settings signing.json FILE...
           signs each FILE in place.
Bad settings, a wrong password, a timestamp server that does not answer:
one line on stderr and status 1; a FILE that could not be signed is
deleted, so that no unsigned file is left where a signed one belongs.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

OSSLSIGNCODE = "osslsigncode"
OPENSSL = "openssl"


class SigningError(Exception):
    pass


def settings_of(path):
    with open(path, encoding="utf-8") as f:
        settings = json.load(f)
    return {key: value for key, value in settings.items() if value not in ("", None)}


def openssl_pkcs12(settings, *what):
    """The output of `openssl pkcs12` reading the PKCS#12 file with its
    password from the password file (or an empty one)."""
    password = settings.get("password_file")
    command = [OPENSSL, "pkcs12", "-in", settings["pkcs12"], *what,
               "-passin", f"file:{password}" if password else "pass:"]
    got = subprocess.run(command, capture_output=True, text=True, stdin=subprocess.DEVNULL)
    if got.returncode == 0:
        return got.stdout
    if any(text in got.stderr.lower() for text in ("mac verify", "bad decrypt", "invalid password")):
        if password:
            raise SigningError(f"the password in CPFCNPJ_SIGN_PASSWORD_FILE ({password}) "
                               f"does not open CPFCNPJ_SIGN_PKCS12 ({settings['pkcs12']})")
        raise SigningError(f"CPFCNPJ_SIGN_PKCS12 ({settings['pkcs12']}) is protected by a password: "
                           "name the file holding it in CPFCNPJ_SIGN_PASSWORD_FILE")
    raise SigningError(f"CPFCNPJ_SIGN_PKCS12 ({settings['pkcs12']}) is not a PKCS#12 file")


def check_certificate(pem, where):
    """Fails unless the PEM certificate `pem` is valid now and is for code
    signing: Windows rejects a signature by any other."""
    text = subprocess.run([OPENSSL, "x509", "-noout", "-text"], input=pem, capture_output=True,
                          text=True)
    if text.returncode != 0:
        raise SigningError(f"{where} holds no certificate")
    if "Code Signing" not in text.stdout:
        raise SigningError(f"the certificate of {where} is not for code signing "
                           "(its extended key usage has no Code Signing)")
    if subprocess.run([OPENSSL, "x509", "-noout", "-checkend", "0"], input=pem, capture_output=True,
                      text=True).returncode != 0:
        raise SigningError(f"the certificate of {where} has expired or is not valid yet")


def check(settings):
    """Raises SigningError where the settings cannot sign; returns a line
    that says how the build signs."""
    pkcs12, module = settings.get("pkcs12"), settings.get("pkcs11_module")
    if pkcs12 and module:
        raise SigningError("give CPFCNPJ_SIGN_PKCS12 or CPFCNPJ_SIGN_PKCS11_MODULE, not both")
    if not pkcs12 and not module:
        if settings.get("password_file") or settings.get("timestamp_url"):
            raise SigningError("CPFCNPJ_SIGN_PASSWORD_FILE or CPFCNPJ_SIGN_TIMESTAMP_URL given without "
                               "a certificate (CPFCNPJ_SIGN_PKCS12 or CPFCNPJ_SIGN_PKCS11_MODULE)")
        return ("Unsigned: no certificate given (CPFCNPJ_SIGN_PKCS12 or CPFCNPJ_SIGN_PKCS11_MODULE); "
                "docs/windows.md says how to sign")
    password = settings.get("password_file")
    if password and not os.path.isfile(password):
        raise SigningError(f"CPFCNPJ_SIGN_PASSWORD_FILE: no such file: {password}")
    stamp = f", timestamped by {settings['timestamp_url']}" if settings.get("timestamp_url") else ""
    if pkcs12:
        if not os.path.isfile(pkcs12):
            raise SigningError(f"CPFCNPJ_SIGN_PKCS12: no such file: {pkcs12}")
        if "PRIVATE KEY" not in openssl_pkcs12(settings, "-nocerts", "-nodes"):
            raise SigningError(f"CPFCNPJ_SIGN_PKCS12 ({pkcs12}) holds no private key")
        check_certificate(openssl_pkcs12(settings, "-nokeys", "-clcerts"), f"CPFCNPJ_SIGN_PKCS12 ({pkcs12})")
        return f"Signing with the certificate in {pkcs12}{stamp}"
    if not os.path.isfile(module):
        raise SigningError(f"CPFCNPJ_SIGN_PKCS11_MODULE: no such file: {module}")
    for key in ("pkcs11_key", "pkcs11_cert"):
        if key not in settings:
            raise SigningError(f"CPFCNPJ_SIGN_{key.upper()} is needed with CPFCNPJ_SIGN_PKCS11_MODULE")
    cert = settings["pkcs11_cert"]
    if not cert.startswith("pkcs11:"):
        if not os.path.isfile(cert):
            raise SigningError(f"CPFCNPJ_SIGN_PKCS11_CERT: no such file: {cert}")
        with open(cert, encoding="ascii", errors="replace") as f:
            check_certificate(f.read(), f"CPFCNPJ_SIGN_PKCS11_CERT ({cert})")
    return f"Signing with the key {settings['pkcs11_key']} of the token of {module}{stamp}"


def osslsigncode_options(settings):
    options = ["-h", "sha256"]
    if "pkcs12" in settings:
        options += ["-pkcs12", settings["pkcs12"]]
    else:
        cert = settings["pkcs11_cert"]
        options += ["-pkcs11module", settings["pkcs11_module"], "-key", settings["pkcs11_key"],
                    "-pkcs11cert" if cert.startswith("pkcs11:") else "-certs", cert]
    if "password_file" in settings:
        options += ["-readpass", settings["password_file"]]
    for key, option in (("description", "-n"), ("url", "-i"), ("timestamp_url", "-ts")):
        if key in settings:
            options += [option, settings[key]]
    return options


def reason(output, settings):
    """One line for what osslsigncode's output says went wrong."""
    if "PIN incorrect" in output or "Login failed" in output:
        return f"the PIN in CPFCNPJ_SIGN_PASSWORD_FILE does not open the token of {settings['pkcs11_module']}"
    if "private key was not found" in output or "Failed to load private key" in output:
        return f"no key {settings.get('pkcs11_key')} on the token"
    if "timestamping failed" in output or "HTTP failure" in output:
        return f"the timestamp server {settings.get('timestamp_url')} did not answer"
    lines = [line for line in output.splitlines() if line.strip() and line.strip() != "Failed"]
    return lines[0] if lines else "osslsigncode failed"


def sign(path, settings):
    """Signs `path` into a temporary file beside it, which then replaces
    it; on any failure deletes `path` and raises SigningError."""
    folder = os.path.dirname(os.path.abspath(path))
    handle, signed = tempfile.mkstemp(prefix=".signing.", dir=folder)
    os.close(handle)
    os.unlink(signed)  # osslsigncode refuses to write over a file
    timeout = float(settings.get("timestamp_timeout", 60))
    try:
        try:
            got = subprocess.run([OSSLSIGNCODE, "sign", *osslsigncode_options(settings), "-in", path,
                                  "-out", signed], capture_output=True, text=True,
                                 stdin=subprocess.DEVNULL, timeout=timeout)
        except subprocess.TimeoutExpired:
            raise SigningError(f"the timestamp server {settings.get('timestamp_url')} did not answer "
                               f"within {timeout:g} s") if "timestamp_url" in settings else \
                SigningError(f"osslsigncode did not end within {timeout:g} s")
        if got.returncode != 0 or not os.path.isfile(signed):
            raise SigningError(reason(got.stdout + got.stderr, settings))
        os.chmod(signed, os.stat(path).st_mode & 0o7777)
        os.replace(signed, path)
    except SigningError as error:
        for leftover in (signed, path):
            if os.path.exists(leftover):
                os.unlink(leftover)
        raise SigningError(f"{os.path.basename(path)} not signed (deleted): {error}") from None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--settings", required=True)
    parser.add_argument("--check", action="store_true")
    parser.add_argument("files", nargs="*")
    args = parser.parse_args()
    settings = settings_of(args.settings)
    try:
        line = check(settings)
        if args.check:
            print(line)
            return 0
        if "pkcs12" not in settings and "pkcs11_module" not in settings:
            return 0
        for path in args.files:
            sign(path, settings)
    except SigningError as error:
        for path in args.files:
            if os.path.exists(path) and (settings.get("pkcs12") or settings.get("pkcs11_module")):
                os.unlink(path)
        print(f"sign.py: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
