#!/usr/bin/env python3
"""Builds the MSI package of the Windows program with wixl: cpfcnpj.wxs
and the bundle's files, each in a 64-bit component of its own.

The ProductCode is derived from the UpgradeCode and the version (a name-based
UUID), so that a build of the same version is the same product, which
Windows Installer repairs rather than installs twice, and each other version
is another product, which replaces it by the major upgrade. Each component's
GUID wixl derives from its file's path (Guid="*"): the same in every
version.

Usage: msi.py --wxs cpfcnpj.wxs --bundle FOLDER --version V --upgrade-code GUID
              --icon cpfcnpj.ico --help-link URL --running-copy-action msi_running_copy.dll
              --out cpfcnpj-V-x64.msi [--wixl WIXL] [--msibuild MSIBUILD]
Exits non-zero with wixl's message where wixl fails; writes no OUT then.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import uuid
from xml.sax.saxutils import quoteattr

CODEPAGE = 1252


def product_code(upgrade_code, version):
    return "{" + str(uuid.uuid5(uuid.UUID(upgrade_code), version)).upper() + "}"


def identifier(kind, relative):
    """An identifier for the MSI's tables: letters, digits, _ and ., at
    most 72 characters; unique for the path."""
    text = re.sub(r"[^A-Za-z0-9_.]", "_", relative.replace(os.sep, "."))
    digest = uuid.uuid5(uuid.NAMESPACE_URL, relative).hex[:8]
    return f"{kind}_{text[:50]}_{digest}"


def files_fragment(bundle, base):
    """A WiX fragment that puts every file of `bundle` into INSTALLDIR, its
    folders as they are, with Source paths relative to `base` (wixl takes no
    absolute ones)."""
    lines, components = [], []

    def folder(path, relative):
        names = sorted(os.listdir(path))
        for name in names:
            if os.path.isfile(os.path.join(path, name)):
                rel = os.path.join(relative, name)
                component = identifier("c", rel)
                components.append(component)
                source = os.path.relpath(os.path.join(path, name), base)
                lines.append(f'<Component Id="{component}" Guid="*" Win64="yes">'
                             f'<File Id={quoteattr(identifier("f", rel))} Source={quoteattr(source)} '
                             f'KeyPath="yes"/></Component>')
        for name in names:
            if os.path.isdir(os.path.join(path, name)):
                rel = os.path.join(relative, name)
                lines.append(f'<Directory Id={quoteattr(identifier("d", rel))} Name={quoteattr(name)}>')
                folder(os.path.join(path, name), rel)
                lines.append("</Directory>")

    folder(bundle, "")
    return "\n".join(['<?xml version="1.0" encoding="utf-8"?>',
                      '<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">', "<Fragment>",
                      '<DirectoryRef Id="INSTALLDIR">', *lines, "</DirectoryRef>",
                      '<ComponentGroup Id="BundleFiles">',
                      *(f'<ComponentRef Id="{c}"/>' for c in components),
                      "</ComponentGroup>", "</Fragment>", "</Wix>", ""])


def main():
    parser = argparse.ArgumentParser()
    for name in ("wxs", "bundle", "version", "upgrade-code", "icon", "help-link", "running-copy-action", "out"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("--wixl", default="wixl")
    parser.add_argument("--msibuild", default="msibuild")
    args = parser.parse_args()

    out = os.path.abspath(args.out)
    base = os.path.dirname(out)
    with tempfile.TemporaryDirectory(dir=base, prefix=".msi.") as work:
        fragment = os.path.join(work, "files.wxs")
        with open(fragment, "w", encoding="utf-8") as f:
            f.write(files_fragment(os.path.abspath(args.bundle), base))
        partial = os.path.join(work, "package.msi")
        defines = {"ProductCode": product_code(args.upgrade_code, args.version), "Version": args.version,
                   "UpgradeCode": "{" + str(uuid.UUID(args.upgrade_code)).upper() + "}",
                   "Icon": os.path.relpath(os.path.abspath(args.icon), base), "HelpLink": args.help_link,
                   "RunningCopyAction": os.path.relpath(os.path.abspath(args.running_copy_action), base)}
        command = [args.wixl, "-a", "x64", "-o", partial]
        for name, value in defines.items():
            command += ["-D", f"{name}={value}"]
        got = subprocess.run(command + [os.path.abspath(args.wxs), fragment], cwd=base,
                             capture_output=True, text=True)
        # wixl warns on attributes it does not know and still ends with 0:
        # any warning fails the build, so that none is ignored unseen.
        if got.returncode != 0 or got.stderr.strip() or not os.path.isfile(partial):
            sys.stderr.write(got.stderr)
            print(f"msi.py: wixl failed to build {args.out}", file=sys.stderr)
            return 1
        # wixl leaves the database's code page neutral (it ignores Codepage)
        # and writes its strings in Windows-1252: the package says so.
        codepage = os.path.join(work, "_ForceCodepage.idt")
        with open(codepage, "w", newline="\r\n") as f:
            f.write(f"\n\n{CODEPAGE}\t_ForceCodepage\n")
        got = subprocess.run([args.msibuild, partial, "-i", codepage], capture_output=True, text=True)
        if got.returncode != 0:
            sys.stderr.write(got.stderr)
            print(f"msi.py: msibuild could not set the code page of {args.out}", file=sys.stderr)
            return 1
        os.replace(partial, out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
