#!/usr/bin/env python3
"""What a release holds and where it came from, for tools/release.

    provenance.py notices MAP VERSION OUT
        THIRD-PARTY-NOTICES.txt: every part of other projects that the link of tallyfold.exe
        took in (its map names them), with the Debian package and version it came from and that
        package's copyright file.
    provenance.py sbom MAP EXE ZIP VERSION URL ADDRESS OUT
        The CycloneDX bill of materials: Tallyfold, its linked parts and the tools that built it.
    provenance.py buildinfo TRACE ZIP VERSION OUT
        The commit, SOURCE_DATE_EPOCH and the Debian version of every package that a file used by
        the build (TRACE, the build's strace) came from.
    provenance.py compare BUILDINFO
        Warns about every package whose version on this machine differs from the buildinfo's.
    provenance.py validate SBOM SCHEMA_FOLDER
        Validates the bill of materials against CycloneDX's JSON schema.

Parts and packages are found each time from what the link and the build really used: nobody keeps
a list of them.
"""
import datetime
import hashlib
import json
import os
import re
import subprocess
import sys
import uuid

SPEC_VERSION = "1.5"
COMPILER = "x86_64-w64-mingw32-g++-posix"
LINKER = "x86_64-w64-mingw32-ld"
# Debian's short licence names (copyright-format 1.0) and their SPDX identifiers.
SPDX_OF_DEBIAN = {
    "expat": "MIT",
    "mit": "MIT",
    "isc": "ISC",
    "zpl-2.1": "ZPL-2.1",
    "bsd-2-clause": "BSD-2-Clause",
    "bsd-3-clause": "BSD-3-Clause",
    "bsd-2-clause-netbsd": "BSD-2-Clause-NetBSD",
    "gpl-2+": "GPL-2.0-or-later",
    "gpl-3+": "GPL-3.0-or-later",
    "lgpl-2+": "LGPL-2.0-or-later",
    "lgpl-2.1+": "LGPL-2.1-or-later",
    "zlib": "Zlib",
}
# GCC's runtime libraries (libgcc, libstdc++, libssp, crtbegin.o ...) are GPL with the runtime
# exception; Debian's copyright file of the GCC packages is not machine-readable.
GCC_RUNTIME_LICENCE = "GPL-3.0-or-later WITH GCC-exception-3.1"
GCC_SOURCES = ("gcc-mingw-w64",)
# Where in the mingw-w64 sources a linked library comes from: winpthreads is a library of its
# own, everything else linked (start-up objects, the C runtime glue, import libraries) is the CRT.
MINGW_SOURCE = "mingw-w64"
MINGW_LIBRARY_TREES = {"libpthread.a": "mingw-w64-libraries/winpthreads/",
                       "libwinpthread.a": "mingw-w64-libraries/winpthreads/"}
MINGW_DEFAULT_TREE = "mingw-w64-crt/"


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def write_text(path, text, windows_lines=False):
    if windows_lines:
        text = text.replace("\n", "\r\n")
    with open(path, "w", encoding="utf-8", newline="") as out:
        out.write(text)


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as data:
        for block in iter(lambda: data.read(1 << 16), b""):
            digest.update(block)
    return digest.hexdigest()


# --- Files and their packages -------------------------------------------------------------------

def linked_files(map_path):
    """The system files the link took in: every archive of which a member was included, and every
    object file loaded. Our own objects (relative paths in the build folder) are not parts."""
    files = set()
    in_archive_list = False
    with open(map_path, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            if line.startswith("Archive member included"):
                in_archive_list = True
                continue
            if in_archive_list and re.match(r"^(Discarded input sections|Memory Configuration|"
                                            r"Allocating common symbols)", line):
                in_archive_list = False
            if in_archive_list and line[:1] not in ("", " ", "\t", "\n"):
                member = re.match(r"^(.*\.a)\(.*\)\s*$", line)
                if member:
                    files.add(member.group(1))
            elif line.startswith("LOAD ") and line.rstrip().endswith((".o", ".obj")):
                files.add(line[len("LOAD "):].strip())
    return sorted({os.path.realpath(f) for f in files if os.path.isabs(f)})


def owners(paths):
    """The Debian package of each path that one holds; paths of no package are left out."""
    found = {}
    candidates = {}
    for path in paths:
        forms = {path, os.path.realpath(path)}
        # With merged /usr, dpkg may know a file under /lib that is opened as /usr/lib, or back.
        for form in list(forms):
            for a, b in (("/usr/lib/", "/lib/"), ("/usr/bin/", "/bin/"), ("/usr/sbin/", "/sbin/")):
                if form.startswith(a):
                    forms.add(b + form[len(a):])
                elif form.startswith(b):
                    forms.add(a + form[len(b):])
        for form in forms:
            candidates.setdefault(form, path)
    names = sorted(candidates)
    for start in range(0, len(names), 500):
        result = subprocess.run(["dpkg-query", "-S", *names[start:start + 500]],
                                capture_output=True, text=True)
        for line in result.stdout.splitlines():
            packages, _, file = line.partition(": ")
            if file in candidates and not packages.startswith("diversion"):
                found.setdefault(candidates[file], packages.split(", ")[0])
    return found


def package_facts(package):
    """Version, source package and architecture of an installed package."""
    version, source, arch = run("dpkg-query", "-W", "-f=${Version}\t${source:Package}\t"
                                "${Architecture}", package).split("\t")
    # dpkg names a package of a multi-arch library with its architecture: libc6:amd64.
    return {"name": package.split(":")[0], "version": version, "source": source, "arch": arch}


def copyright_file(package):
    return os.path.realpath(f"/usr/share/doc/{package.split(':')[0]}/copyright")


def linked_parts(map_path):
    """The linked parts, each with the package it came from, in a stable order."""
    files = linked_files(map_path)
    packages = owners(files)
    parts = []
    for path in files:
        package = packages.get(path)
        if package is None:
            sys.exit(f"provenance: no Debian package holds {path}, which the link took in")
        parts.append({"name": os.path.basename(path), "path": path,
                      "package": package_facts(package)})
    return sorted(parts, key=lambda part: (part["package"]["name"], part["name"]))


# --- Licences -----------------------------------------------------------------------------------

def dep5_stanzas(text):
    """(file patterns, licence names) of each Files stanza of a machine-readable copyright file."""
    stanzas = []
    for block in re.split(r"\n\s*\n", text):
        files = re.search(r"^Files:(.*(?:\n[ \t].*)*)", block, re.M)
        licence = re.search(r"^License:[ \t]*(.*)$", block, re.M)
        if files and licence:
            names = re.split(r"\s+(?:and|or)\s+", licence.group(1).strip(), flags=re.I)
            stanzas.append((files.group(1).split(), [n for n in names if n]))
    return stanzas


def debian_licences(part):
    """The licence names of a part: those of the copyright file's stanzas that cover the source
    tree the part is built from."""
    package = part["package"]
    if package["source"] in GCC_SOURCES:
        return None
    with open(copyright_file(package["name"]), encoding="utf-8", errors="replace") as text:
        content = text.read()
    if not content.startswith("Format:"):
        return []
    tree = ""
    if package["source"] == MINGW_SOURCE:
        tree = MINGW_LIBRARY_TREES.get(part["name"], MINGW_DEFAULT_TREE)
    names = []
    for patterns, licences in dep5_stanzas(content):
        covers = any(p == "*" or (p.startswith(tree) and "/test" not in p) for p in patterns)
        if covers and not all(p.startswith("debian/") for p in patterns):
            names += [n for n in licences if n not in names]
    return names


def sbom_licences(part):
    """One SPDX expression of all the part's licences; a licence that has no SPDX identifier is
    named LicenseRef- and Debian's name for it, whose text is in the notices."""
    names = debian_licences(part)
    if names is None:
        return [{"expression": GCC_RUNTIME_LICENCE}]
    ids = [SPDX_OF_DEBIAN.get(name.lower()) or "LicenseRef-" + re.sub(r"[^A-Za-z0-9.-]", "-", name)
           for name in names]
    return [{"expression": " AND ".join(dict.fromkeys(ids)) or "NOASSERTION"}]


# --- The notices --------------------------------------------------------------------------------

def notices(map_path, version, out):
    parts = linked_parts(map_path)
    by_package = {}
    for part in parts:
        by_package.setdefault(part["package"]["name"], []).append(part)
    lines = [f"Third-party notices for Tallyfold {version}", "",
             "tallyfold.exe is linked statically with the parts below. Each comes from the Debian",
             "package named with its version; that package's copyright and licence texts follow,",
             "as Debian ships them (/usr/share/doc/PACKAGE/copyright). Tallyfold's own licence",
             "is in LICENSE.txt.", "", "Parts:"]
    for name, group in by_package.items():
        facts = group[0]["package"]
        lines.append(f"  {name} {facts['version']} (source {facts['source']}): "
                     + ", ".join(part["name"] for part in group))
    texts = {}
    for name in by_package:
        texts.setdefault(copyright_file(name), []).append(name)
    for path, packages in texts.items():
        heading = "Copyright and licences of " + ", ".join(
            f"{p} {by_package[p][0]['package']['version']}" for p in packages)
        lines += ["", "=" * len(heading), heading, "=" * len(heading), ""]
        with open(path, encoding="utf-8", errors="replace") as text:
            lines += text.read().rstrip("\n").split("\n")
    write_text(out, "\n".join(lines) + "\n", windows_lines=True)


# --- The bill of materials ----------------------------------------------------------------------

def purl(facts):
    quote = lambda text: text.replace("%", "%25").replace("+", "%2B").replace(":", "%3A")
    return f"pkg:deb/debian/{facts['name']}@{quote(facts['version'])}?arch={facts['arch']}"


def epoch_time():
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "0"))
    return datetime.datetime.fromtimestamp(epoch, datetime.timezone.utc).strftime(
        "%Y-%m-%dT%H:%M:%SZ")


def tool(name, version, package, description):
    facts = package_facts(package)
    return {"type": "application", "bom-ref": f"tool:{name}", "name": name, "version": version,
            "description": f"{description}, from Debian package {package} {facts['version']}",
            "purl": purl(facts)}


def build_tools():
    # The driver calls itself "12-posix"; the package's upstream version is the release's.
    compiler = package_facts("g++-mingw-w64-x86-64-posix")["version"].split("-")[0]
    binutils = re.search(r"([0-9][0-9.]+)\s*$", run(LINKER, "--version").splitlines()[0]).group(1)
    cmake = run("cmake", "--version").split()[2]
    return [tool(COMPILER, compiler, "g++-mingw-w64-x86-64-posix", "GCC, the compiler"),
            tool(LINKER, binutils, "binutils-mingw-w64-x86-64", "GNU binutils, the linker"),
            tool("cmake", cmake, "cmake", "CMake and CPack, the build and the zip")]


def part_component(part):
    facts = part["package"]
    return {"type": "library", "bom-ref": f"part:{part['name']}", "name": part["name"],
            "version": facts["version"], "licenses": sbom_licences(part), "purl": purl(facts),
            "properties": [{"name": "debian:package", "value": facts["name"]},
                           {"name": "debian:source", "value": facts["source"]},
                           {"name": "debian:file", "value": part["path"]}]}


def sbom(map_path, exe, zip_path, version, url, address, out):
    parts = [part_component(part) for part in linked_parts(map_path)]
    zip_hash = sha256(zip_path)
    program = {"type": "application", "bom-ref": "tallyfold", "name": "Tallyfold",
               "version": version, "licenses": [{"license": {"id": "MIT"}}],
               "hashes": [{"alg": "SHA-256", "content": sha256(exe)}],
               "properties": [{"name": "file", "value": "tallyfold.exe"}],
               "externalReferences": [{"type": "website", "url": address},
                                      {"type": "distribution", "url": url,
                                       "comment": os.path.basename(zip_path),
                                       "hashes": [{"alg": "SHA-256", "content": zip_hash}]}]}
    bom = {"$schema": f"http://cyclonedx.org/schema/bom-{SPEC_VERSION}.schema.json",
           "bomFormat": "CycloneDX", "specVersion": SPEC_VERSION,
           # The same release gives the same serial number: it is made from the zip's hash.
           "serialNumber": uuid.uuid5(uuid.NAMESPACE_URL, f"{url}#{zip_hash}").urn,
           "version": 1,
           "metadata": {"timestamp": epoch_time(), "tools": {"components": build_tools()},
                        "component": program},
           "components": parts,
           "dependencies": [{"ref": "tallyfold", "dependsOn": [p["bom-ref"] for p in parts]}]
           + [{"ref": p["bom-ref"], "dependsOn": []} for p in parts]}
    write_text(out, json.dumps(bom, indent=2, ensure_ascii=False) + "\n")


def validate(bom_path, schema_folder):
    import jsonschema
    from urllib.parse import urljoin

    def load(name):
        with open(os.path.join(schema_folder, name), encoding="utf-8") as text:
            return json.load(text)

    schema = load(f"bom-{SPEC_VERSION}.SNAPSHOT.schema.json")
    store = {urljoin(schema["$id"], name): load(name)
             for name in os.listdir(schema_folder) if name.endswith(".schema.json")}
    resolver = jsonschema.RefResolver(schema["$id"], schema, store=store)
    validator = jsonschema.Draft7Validator(schema, resolver=resolver,
                                           format_checker=jsonschema.FormatChecker())
    with open(bom_path, encoding="utf-8") as text:
        errors = sorted(validator.iter_errors(json.load(text)), key=lambda e: list(e.path))
    for error in errors:
        print(f"{bom_path}: {'/'.join(map(str, error.path))}: {error.message}", file=sys.stderr)
    return 1 if errors else 0


# --- The buildinfo ------------------------------------------------------------------------------

def traced_files(trace_path):
    """Every absolute path that a process of the build opened or ran, as strace saw it succeed."""
    files = set()
    pattern = re.compile(r'(?:openat\([^,]*, |open\(|execve\()"(/[^"]*)".*\) = (\d+)')
    with open(trace_path, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            found = pattern.search(line)
            if found and os.path.isfile(found.group(1)):
                files.add(found.group(1))
    return files


def commit():
    given = os.environ.get("TALLYFOLD_COMMIT")
    if given:
        return given
    try:
        head = run("git", "rev-parse", "HEAD").strip()
        dirty = run("git", "status", "--porcelain", "--untracked-files=no").strip()
        return head + (" (with uncommitted changes)" if dirty else "")
    except (OSError, subprocess.CalledProcessError):
        return "unknown"


def buildinfo(trace_path, zip_path, version, out):
    packages = sorted(set(owners(traced_files(trace_path)).values()))
    facts = [package_facts(p) for p in packages]
    lines = ["Format: 1.0", "Source: tallyfold", f"Version: {version}",
             "Build-Origin: Debian",
             f"Build-Architecture: {run('dpkg', '--print-architecture').strip()}",
             f"Git-Commit: {commit()}",
             f"Source-Date-Epoch: {os.environ.get('SOURCE_DATE_EPOCH', '')}",
             "Checksums-Sha256:",
             f" {sha256(zip_path)} {os.path.getsize(zip_path)} {os.path.basename(zip_path)}",
             "Installed-Build-Depends:"]
    lines += [f" {f['name']}:{f['arch']} (= {f['version']})," for f in facts]
    lines[-1] = lines[-1].rstrip(",")
    write_text(out, "\n".join(lines) + "\n")


def compare(buildinfo_path):
    """Warns about each package of the buildinfo whose version here differs; 0 when none does."""
    with open(buildinfo_path, encoding="utf-8") as text:
        wanted = re.findall(r"^ ([^ :]+)(?::\S+)? \(= ([^)]+)\)", text.read(), re.M)
    differ = 0
    for package, version in wanted:
        result = subprocess.run(["dpkg-query", "-W", "-f=${Version}", package],
                                capture_output=True, text=True)
        here = result.stdout.strip() if result.returncode == 0 else "not installed"
        if here != version:
            differ += 1
            print(f"release: warning: {package} is {here} here, {version} in "
                  f"{os.path.basename(buildinfo_path)}", file=sys.stderr)
    if differ:
        print(f"release: warning: {differ} of {len(wanted)} packages differ from the buildinfo: "
              "the build may not give the same bytes", file=sys.stderr)
    return 0


def main(args):
    commands = {"notices": (notices, 3), "sbom": (sbom, 7), "buildinfo": (buildinfo, 4),
                "compare": (compare, 1), "validate": (validate, 2)}
    if not args or args[0] not in commands or len(args) - 1 != commands[args[0]][1]:
        sys.exit(__doc__)
    function, _ = commands[args[0]]
    return function(*args[1:]) or 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
