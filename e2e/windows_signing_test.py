#!/usr/bin/python3
"""Signing with the publisher's certificate, tried with a throwaway one.

Makes a self-signed RSA-3072 code-signing certificate with openssl, in a
PKCS#12 file with a password, and signs as the build does (sign.py): the
program, the MSI's custom action DLL, the uninstaller (makensis's
!uninstfinalize), the setup program and the MSI; `osslsigncode verify`
passes each, and fails each with one byte changed. The signed setup program
and MSI install and uninstall under Wine, and what they install is signed.
The same through a PKCS#11 token (softhsm2, the certificate written to it
with OpenSC's pkcs11-tool), and with a timestamp from a
timestamp server of the test's own (openssl ts). Bad settings, a wrong
password or PIN, a timestamp server that refuses or does not answer: one
line, status 1, and the file deleted.

Usage: windows_signing_test.py --sign-tool sign.py --msi-tool msi.py --wxs cpfcnpj.wxs
           --bundle FOLDER --icon cpfcnpj.ico --running-copy-action msi_running_copy.dll
           --upgrade-code GUID --version V --makensis MAKENSIS --nsi setup.nsi --files files.nsh
           --running-mutex NAME --wixl WIXL --msibuild MSIBUILD --wine-prefix-tool wine-prefix
"""

import http.server
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from polling import Failure, expect, poll  # noqa: E402
from processes import run  # noqa: E402
from scenes import argument_parser, run_scenes  # noqa: E402
from windows_setup_test import Prefix  # noqa: E402

PASSWORD = "senha do certificado 1"
PIN = "4321"
INSTALL_FOLDER = r"C:\Program Files\cpfcnpj"
SOFTHSM = "/usr/lib/softhsm/libsofthsm2.so"
TOKEN_KEY = "pkcs11:token=cpfcnpj;object=assinatura"
TOKEN_CERT = "pkcs11:token=cpfcnpj;object=assinatura;type=cert"


def openssl(*args, cwd):
    run("openssl", *args, cwd=cwd)


def make_certificate(folder, name, code_signing=True):
    """A self-signed RSA-3072 certificate and its key (name.pem, name.key),
    for code signing unless told otherwise, valid for two days."""
    usage = ["-addext", "extendedKeyUsage=codeSigning"] if code_signing else \
        ["-addext", "extendedKeyUsage=serverAuth"]
    openssl("req", "-x509", "-newkey", "rsa:3072", "-sha256", "-days", "2", "-nodes",
            "-keyout", f"{name}.key", "-out", f"{name}.pem", "-subj", f"/CN=Teste {name}/O=cpfcnpj",
            "-addext", "keyUsage=critical,digitalSignature", *usage, cwd=folder)
    return os.path.join(folder, f"{name}.pem")


def make_pkcs12(folder, name, password_file):
    openssl("pkcs12", "-export", "-inkey", f"{name}.key", "-in", f"{name}.pem", "-out", f"{name}.p12",
            "-passout", f"file:{password_file}", cwd=folder)
    return os.path.join(folder, f"{name}.p12")


def write(path, text):
    with open(path, "w") as f:
        f.write(text)
    return path


class Signing:
    """The throwaway certificates, password files and token, made once."""

    def __init__(self, folder, args):
        self.folder = folder
        self.args = args
        self.password = write(os.path.join(folder, "password"), PASSWORD + "\n")
        self.wrong_password = write(os.path.join(folder, "wrong-password"), "outra senha\n")
        self.cert = make_certificate(folder, "publisher")
        self.pkcs12 = make_pkcs12(folder, "publisher", self.password)
        make_certificate(folder, "server", code_signing=False)
        self.server_pkcs12 = make_pkcs12(folder, "server", self.password)
        # A token in software: its own configuration and folder.
        tokens = os.path.join(folder, "tokens")
        os.makedirs(tokens)
        self.env = {**os.environ, "SOFTHSM2_CONF": write(os.path.join(folder, "softhsm2.conf"),
                                                          f"directories.tokendir = {tokens}\n")}
        run("softhsm2-util", "--init-token", "--free", "--label", "cpfcnpj", "--pin", PIN,
            "--so-pin", "87654321", env=self.env)
        openssl("pkcs8", "-topk8", "-nocrypt", "-in", "publisher.key", "-out", "publisher.p8", cwd=folder)
        run("softhsm2-util", "--import", os.path.join(folder, "publisher.p8"), "--token", "cpfcnpj",
            "--label", "assinatura", "--id", "01", "--pin", PIN, env=self.env)
        openssl("x509", "-in", "publisher.pem", "-outform", "der", "-out", "publisher.der", cwd=folder)
        run("pkcs11-tool", "--module", SOFTHSM, "--token-label", "cpfcnpj", "--login", "--pin", PIN,
            "--write-object", os.path.join(folder, "publisher.der"), "--type", "cert", "--id", "01",
            "--label", "assinatura", env=self.env)
        self.pin = write(os.path.join(folder, "pin"), PIN + "\n")
        self.wrong_pin = write(os.path.join(folder, "wrong-pin"), "1111\n")
        self.count = 0

    def settings(self, **values):
        """A settings file as the build writes it, with `values`."""
        self.count += 1
        path = os.path.join(self.folder, f"signing-{self.count}.json")
        with open(path, "w") as f:
            json.dump({"description": "CPF e CNPJ", "url": "https://cpfcnpj.example.org/", **values}, f)
        return path

    def pkcs12_settings(self, **values):
        return self.settings(pkcs12=self.pkcs12, password_file=self.password, **values)

    def token_settings(self, **values):
        return self.settings(**{"pkcs11_module": SOFTHSM, "pkcs11_key": TOKEN_KEY, "pkcs11_cert": self.cert,
                                "password_file": self.pin, **values})

    def sign(self, settings, *files, check=True):
        got = subprocess.run(["python3", self.args.sign_tool, "--settings", settings, *files], env=self.env,
                             capture_output=True, text=True)
        if check and got.returncode != 0:
            raise Failure(f"sign.py failed: {got.stderr}")
        return got


def verify(path, cert, *extra):
    """osslsigncode verify's status and output for `path`, trusting `cert`."""
    got = subprocess.run(["osslsigncode", "verify", "-CAfile", cert, *extra, "-in", path],
                         capture_output=True, text=True)
    return got.returncode, got.stdout + got.stderr


def expect_signed(path, cert, *extra):
    status, output = verify(path, cert, *extra)
    if status != 0 or "Signature verification: ok" not in output:
        raise Failure(f"{os.path.basename(path)} does not verify: {output[-800:]}")
    return output


def expect_changed_byte_fails(path, cert, folder):
    """A copy of `path` with one byte of its content changed (in the middle,
    well away from the signature at the end of a program and in its own
    stream in an MSI) fails verification."""
    changed = os.path.join(folder, "changed-" + os.path.basename(path))
    with open(path, "rb") as f:
        data = bytearray(f.read())
    data[len(data) // 3] ^= 0x01
    with open(changed, "wb") as f:
        f.write(data)
    status, output = verify(changed, cert)
    if status == 0:
        raise Failure(f"{os.path.basename(path)} with a byte changed still verifies: {output[-400:]}")


def build_signed(signing, settings, folder):
    """The program, the custom action DLL, the setup program (its
    uninstaller signed by makensis) and the MSI, signed as the build signs
    them; returns their paths."""
    args = signing.args
    bundle = os.path.join(folder, "bundle")
    shutil.copytree(args.bundle, bundle)
    action = shutil.copy(args.running_copy_action, os.path.join(folder, "msi_running_copy.dll"))
    signing.sign(settings, os.path.join(bundle, "cpfcnpj.exe"), action)
    files = os.path.join(folder, "files.nsh")
    with open(args.files, encoding="utf-8") as f:
        text = f.read()
    with open(files, "w", encoding="utf-8") as f:
        f.write(text.replace(os.path.abspath(args.bundle), bundle))
    setup = os.path.join(folder, f"cpfcnpj-{args.version}-setup.exe")
    # zlib rather than LZMA: built and unpacked in seconds; signed the same.
    run(args.makensis, "-V2", "-XSetCompressor /FINAL zlib", f"-DVERSION={args.version}", f"-DFILES={files}",
        f"-DICON={os.path.abspath(args.icon)}", f"-DWIZARD_SIDE={args.wizard_side}",
        f"-DWIZARD_HEADER={args.wizard_header}", f"-DRUNNING_MUTEX={args.running_mutex}", f"-DOUTFILE={setup}",
        "-DMSI_UPGRADE_CODE={" + args.upgrade_code + "}", f"-DSIGN_TOOL={args.sign_tool}",
        f"-DSIGN_SETTINGS={settings}", args.nsi, env=signing.env)
    signing.sign(settings, setup)
    msi = os.path.join(folder, f"cpfcnpj-{args.version}-x64.msi")
    run("python3", args.msi_tool, "--wxs", args.wxs, "--bundle", bundle, "--version", args.version,
        "--upgrade-code", args.upgrade_code, "--icon", args.icon, "--help-link", "https://cpfcnpj.example.org/",
        "--running-copy-action", action, "--out", msi, "--wixl", args.wixl, "--msibuild", args.msibuild)
    signing.sign(settings, msi)
    return {"program": os.path.join(bundle, "cpfcnpj.exe"), "custom action": action, "setup": setup, "msi": msi}


def pkcs12_scene(signing, log):
    """Signed with the PKCS#12 file: every file verifies, none with a byte
    changed; the signed setup program and MSI install and uninstall."""
    folder = tempfile.mkdtemp(dir=signing.folder, prefix="pkcs12.")
    log("the program, the custom action, the setup program with its uninstaller, the MSI")
    built = build_signed(signing, signing.pkcs12_settings(), folder)
    for name, path in built.items():
        expect_signed(path, signing.cert)
        expect_changed_byte_fails(path, signing.cert, folder)

    prefix = Prefix(folder, signing.args.wine_prefix_tool, "", "prefix")
    try:
        log("the signed setup program installs; the installed program and uninstaller are signed")
        expect("the setup program's exit status", prefix.wine(built["setup"], "/S").returncode, 0)
        for installed in ("cpfcnpj.exe", "uninstall.exe"):
            expect_signed(prefix.unix(INSTALL_FOLDER + "\\" + installed), signing.cert)
        got = prefix.wine(prefix.unix(INSTALL_FOLDER + r"\uninstall.exe"), "/S")
        expect("the uninstaller's exit status", got.returncode, 0)
        poll("the install folder to go", lambda: not os.path.exists(prefix.unix(INSTALL_FOLDER)), timeout=120)
        poll("the uninstaller's copy to end", lambda: not prefix.running("~nsu"), timeout=120)

        log("the signed MSI installs and uninstalls")
        expect("msiexec /i's status", prefix.wine("msiexec", "/i", built["msi"], "/qn").returncode, 0)
        expect_signed(prefix.unix(INSTALL_FOLDER + r"\cpfcnpj.exe"), signing.cert)
        expect("msiexec /x's status", prefix.wine("msiexec", "/x", built["msi"], "/qn").returncode, 0)
        expect("the install folder left", os.path.exists(prefix.unix(INSTALL_FOLDER)), False)
    finally:
        prefix.stop()


def token_scene(signing, log):
    """Signed through the PKCS#11 token, the certificate given as a PEM file
    or on the token: the program and the MSI verify."""
    folder = tempfile.mkdtemp(dir=signing.folder, prefix="token.")
    for cert in (signing.cert, TOKEN_CERT):
        for source in (os.path.join(signing.args.bundle, "cpfcnpj.exe"), signing.args.msi):
            path = shutil.copy(source, os.path.join(folder, os.path.basename(source)))
            log(f"{os.path.basename(path)} through the token, the certificate {os.path.basename(cert)}")
            signing.sign(signing.token_settings(pkcs11_cert=cert), path)
            expect_signed(path, signing.cert)
            expect_changed_byte_fails(path, signing.cert, folder)


class TimestampServer:
    """An RFC 3161 timestamp server on 127.0.0.1 that answers each request
    with `openssl ts -reply`, signed by a certificate of its own."""

    def __init__(self, folder):
        self.folder = folder
        openssl("req", "-x509", "-newkey", "rsa:2048", "-sha256", "-days", "2", "-nodes", "-keyout", "tsa.key",
                "-out", "tsa.pem", "-subj", "/CN=Teste TSA", "-addext", "extendedKeyUsage=critical,timeStamping",
                "-addext", "keyUsage=critical,digitalSignature", cwd=folder)
        self.cert = os.path.join(folder, "tsa.pem")
        write(os.path.join(folder, "serial"), "01\n")
        write(os.path.join(folder, "ts.cnf"), "[ tsa ]\ndefault_tsa = tsa_config\n[ tsa_config ]\n"
              "serial = ./serial\nsigner_digest = sha256\ndefault_policy = 1.2.3.4.1\n"
              "digests = sha256\naccuracy = secs:1\ness_cert_id_alg = sha256\n")
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_POST(self):
                query = self.rfile.read(int(self.headers["Content-Length"]))
                got = subprocess.run(["openssl", "ts", "-reply", "-config", "ts.cnf", "-queryfile", "/dev/stdin",
                                      "-inkey", "tsa.key", "-signer", "tsa.pem", "-out", "/dev/stdout"],
                                     input=query, capture_output=True, cwd=server.folder)
                self.send_response(200 if got.returncode == 0 else 500)
                self.send_header("Content-Type", "application/timestamp-reply")
                self.send_header("Content-Length", str(len(got.stdout)))
                self.end_headers()
                self.wfile.write(got.stdout)

            def log_message(self, *_):
                pass

        self.http = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.url = f"http://127.0.0.1:{self.http.server_address[1]}/"
        threading.Thread(target=self.http.serve_forever, daemon=True).start()

    def close(self):
        self.http.shutdown()
        self.http.server_close()


def timestamp_scene(signing, log):
    """With CPFCNPJ_SIGN_TIMESTAMP_URL the signature carries the server's
    timestamp, which verifies against the server's certificate."""
    folder = tempfile.mkdtemp(dir=signing.folder, prefix="timestamp.")
    server = TimestampServer(folder)
    try:
        for source in (os.path.join(signing.args.bundle, "cpfcnpj.exe"), signing.args.msi):
            path = shutil.copy(source, os.path.join(folder, os.path.basename(source)))
            log(f"{os.path.basename(path)} timestamped")
            signing.sign(signing.pkcs12_settings(timestamp_url=server.url), path)
            output = expect_signed(path, signing.cert, "-TSA-CAfile", server.cert)
            if "Timestamp Server Signature verification: ok" not in output:
                raise Failure(f"{os.path.basename(path)}: no timestamp verified: {output[-800:]}")
    finally:
        server.close()


def bad_input_scene(signing, log):
    """Each bad setting: signing fails with status 1 and one line on stderr
    that names the fault, and the file that was to be signed is gone; so
    does `sign.py --check`, which the build runs first, where the fault is
    in the settings rather than at the token or the server."""
    folder = tempfile.mkdtemp(dir=signing.folder, prefix="bad.")
    protected = signing.pkcs12
    silent = socket.socket()
    silent.bind(("127.0.0.1", 0))
    silent.listen(8)  # takes the connection, never answers
    refusing = socket.socket()
    refusing.bind(("127.0.0.1", 0))  # bound, not listening: the connection is refused
    try:
        # The tag, the settings, what the line says, whether --check (which
        # asks neither the token nor the timestamp server) finds it too.
        rows = [
            ("no such PKCS#12 file", dict(pkcs12=os.path.join(folder, "none.p12"), password_file=signing.password),
             "CPFCNPJ_SIGN_PKCS12: no such file", True),
            ("not a PKCS#12 file", dict(pkcs12=signing.cert, password_file=signing.password),
             "is not a PKCS#12 file", True),
            ("protected by a password, none given", dict(pkcs12=protected),
             "is protected by a password: name the file holding it in CPFCNPJ_SIGN_PASSWORD_FILE", True),
            ("a wrong password", dict(pkcs12=protected, password_file=signing.wrong_password),
             "does not open CPFCNPJ_SIGN_PKCS12", True),
            ("no such password file", dict(pkcs12=protected, password_file=os.path.join(folder, "none")),
             "CPFCNPJ_SIGN_PASSWORD_FILE: no such file", True),
            ("a certificate not for code signing", dict(pkcs12=signing.server_pkcs12, password_file=signing.password),
             "is not for code signing", True),
            ("both a PKCS#12 file and a token", dict(pkcs12=protected, password_file=signing.password,
                                                     pkcs11_module=SOFTHSM),
             "give CPFCNPJ_SIGN_PKCS12 or CPFCNPJ_SIGN_PKCS11_MODULE, not both", True),
            ("a token without its key", dict(pkcs11_module=SOFTHSM, pkcs11_cert=signing.cert,
                                             password_file=signing.pin),
             "CPFCNPJ_SIGN_PKCS11_KEY is needed", True),
            ("a wrong PIN", dict(pkcs11_module=SOFTHSM, pkcs11_key=TOKEN_KEY, pkcs11_cert=signing.cert,
                                 password_file=signing.wrong_pin),
             "the PIN in CPFCNPJ_SIGN_PASSWORD_FILE does not open the token", False),
            ("no such key on the token", dict(pkcs11_module=SOFTHSM, pkcs11_key="pkcs11:token=cpfcnpj;object=outra",
                                              pkcs11_cert=signing.cert, password_file=signing.pin),
             "no key pkcs11:token=cpfcnpj;object=outra on the token", False),
            ("a timestamp server that refuses", dict(pkcs12=protected, password_file=signing.password,
                                                     timestamp_url=f"http://127.0.0.1:{refusing.getsockname()[1]}/"),
             "did not answer", False),
            ("a timestamp server that does not answer",
             dict(pkcs12=protected, password_file=signing.password, timestamp_timeout="3",
                  timestamp_url=f"http://127.0.0.1:{silent.getsockname()[1]}/"),
             "did not answer within 3 s", False),
        ]
        failures = []
        for tag, values, message, found_by_check in rows:
            log(f"bad input: {tag}")
            settings = signing.settings(**values)
            path = shutil.copy(os.path.join(signing.args.bundle, "cpfcnpj.exe"), os.path.join(folder, "cpfcnpj.exe"))
            got = signing.sign(settings, path, check=False)
            lines = got.stderr.splitlines()
            if got.returncode != 1 or len(lines) != 1 or message not in lines[0] or os.path.exists(path):
                failures.append(f"{tag}: status {got.returncode}, file left {os.path.exists(path)}, stderr {lines}")
            leftovers = [name for name in os.listdir(folder) if name.startswith(".signing.")]
            if leftovers:
                failures.append(f"{tag}: half-signed files left: {leftovers}")
            if not found_by_check:
                continue
            checked = subprocess.run(["python3", signing.args.sign_tool, "--settings", settings, "--check"],
                                     env=signing.env, capture_output=True, text=True)
            if checked.returncode != 1 or checked.stderr.splitlines() != lines:
                failures.append(f"{tag}: --check ended with {checked.returncode}: {checked.stdout}{checked.stderr}")
        if failures:
            raise Failure("; ".join(failures))

        log("no certificate: one line saying so, and the file as it was")
        settings = signing.settings(pkcs12="", password_file="", timestamp_url="")
        checked = subprocess.run(["python3", signing.args.sign_tool, "--settings", settings, "--check"],
                                 capture_output=True, text=True)
        expect("--check's status", checked.returncode, 0)
        expect("--check's lines", len(checked.stdout.splitlines()), 1)
        if not checked.stdout.startswith("Unsigned: no certificate given"):
            raise Failure(f"--check said {checked.stdout!r}")
        path = shutil.copy(os.path.join(signing.args.bundle, "cpfcnpj.exe"), os.path.join(folder, "cpfcnpj.exe"))
        signing.sign(settings, path)
        with open(path, "rb") as got, open(os.path.join(signing.args.bundle, "cpfcnpj.exe"), "rb") as built:
            expect("the unsigned program", got.read() == built.read(), True)
    finally:
        silent.close()
        refusing.close()


def main():
    parser = argument_parser()
    for name in ("sign-tool", "msi-tool", "wxs", "bundle", "icon", "running-copy-action", "upgrade-code",
                 "version", "makensis", "nsi", "files", "running-mutex", "wixl", "msibuild", "msi",
                 "wine-prefix-tool", "wizard-side", "wizard-header"):
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()
    folder = tempfile.mkdtemp(prefix="cpfcnpj-signing-test.")
    try:
        signing = Signing(folder, args)
        return run_scenes("windows_signing", [
            ("pkcs12", lambda _, log: pkcs12_scene(signing, log)),
            ("token", lambda _, log: token_scene(signing, log)),
            ("timestamp", lambda _, log: timestamp_scene(signing, log)),
            ("bad_input", lambda _, log: bad_input_scene(signing, log)),
        ], needs_session_bus=False, only=args.scenes)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
