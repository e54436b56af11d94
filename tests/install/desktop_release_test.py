#!/usr/bin/env python3
"""The desktop release as a user gets it: an install into a fresh prefix, the launcher files
checked by the desktop's own validators, and the man page against --help.

usage: desktop_release_test.py MODE BUILD_DIR SOURCE_DIR APP_ID
MODE: install (starts the installed game), validate (launcher files), man (man page vs --help)
"""
import json
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

SKIP = 77  # the tests' SKIP_RETURN_CODE


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def install(build, prefix):
    r = subprocess.run(["cmake", "--install", str(build), "--prefix", str(prefix)],
                       capture_output=True, text=True)
    if r.returncode != 0:
        fail("cmake --install: " + r.stdout + r.stderr)


def check_install(build, app_id):
    with tempfile.TemporaryDirectory() as tmp:
        tmp = pathlib.Path(tmp)
        install(build, tmp / "first")
        # Moved after installing, so nothing may point back at the install prefix (nor the
        # build tree, which the game falls back to only when nothing is beside it).
        prefix = tmp / "moved"
        (tmp / "first").rename(prefix)
        share = prefix / "share"
        expected = [prefix / "bin" / "pixters", share / "pixters" / "config.json",
                    share / "pixters" / "shaders" / "shd_default.fsh",
                    share / "pixters" / "icons" / "pixters_64.png",
                    share / "applications" / (app_id + ".desktop"),
                    share / "metainfo" / (app_id + ".metainfo.xml"),
                    share / "man" / "man6" / "pixters.6.gz",
                    share / "icons" / "hicolor" / "scalable" / "apps" / (app_id + ".svg")]
        expected += [share / "icons" / "hicolor" / f"{s}x{s}" / "apps" / (app_id + ".png")
                     for s in (16, 24, 32, 48, 64, 128, 256, 512)]
        missing = [str(p.relative_to(prefix)) for p in expected if not p.is_file()]
        if missing:
            fail("not installed: " + ", ".join(missing))
        if list(share.glob("pixters/.stamps")):
            fail("the asset tool's change stamps were installed")

        state = tmp / "state.json"
        r = subprocess.run([str(prefix / "bin" / "pixters"), "--headless", "--window", "64x36",
                            "--frames", "300", "--data-dir", str(tmp / "data"),
                            "--dump-state", str(state)],
                           capture_output=True, text=True, timeout=120, cwd=tmp)
        if r.returncode != 0:
            fail(f"installed game exited {r.returncode}: {r.stdout}{r.stderr}")
        s = json.loads(state.read_text())
        if s["screen"] != "langSel":
            fail("installed game ended on " + s["screen"])
        if pathlib.Path(s["assets_dir"]) != share / "pixters":
            fail("installed game read its assets from " + s["assets_dir"])
        print(f"installed game reached langSel reading {s['assets_dir']}")


def check_validators(build, app_id):
    tools = [t for t in ("desktop-file-validate", "appstreamcli") if shutil.which(t)]
    for t in {"desktop-file-validate", "appstreamcli"} - set(tools):
        print(f"SKIP: {t} is not installed (scripts/setup installs it)")
    if not tools:
        sys.exit(SKIP)
    with tempfile.TemporaryDirectory() as tmp:
        prefix = pathlib.Path(tmp)
        install(build, prefix)
        checks = {
            "desktop-file-validate": ["desktop-file-validate",
                                      str(prefix / "share/applications" / (app_id + ".desktop"))],
            # --no-net: the screenshot and home page addresses are not fetched.
            "appstreamcli": ["appstreamcli", "validate", "--no-net", "--pedantic",
                             str(prefix / "share/metainfo" / (app_id + ".metainfo.xml"))],
        }
        for t in tools:
            r = subprocess.run(checks[t], capture_output=True, text=True)
            out = (r.stdout + r.stderr).strip()
            # desktop-file-validate exits 0 on hints too; anything it prints is a finding.
            if r.returncode != 0 or (t == "desktop-file-validate" and out):
                fail(f"{t}: {out}")
            print(f"{t}: passed")


def options_of(text):
    return set(re.findall(r"(?<![\w-])(--[a-z][a-z-]*|-h)\b", text))


def check_man(build, source):
    exe = build / "pixters"
    r = subprocess.run([str(exe), "--help"], capture_output=True, text=True)
    if r.returncode != 0:
        fail("pixters --help exited " + str(r.returncode))
    helped = options_of(r.stdout)
    # The man page spells a dash "\-"; only the OPTIONS section counts.
    man = (source / "packaging" / "pixters.6").read_text().replace("\\-", "-")
    section = man.split(".SH OPTIONS", 1)[1].split("\n.SH ", 1)[0]
    listed = set()
    for line in section.splitlines():
        if re.match(r"\.B[IR]? ", line):  # a .TP item's tag line
            listed |= options_of(line)
    if helped != listed:
        fail("--help and pixters.6 differ: only in --help: "
             f"{sorted(helped - listed)}, only in the man page: {sorted(listed - helped)}")
    print(f"pixters.6 lists all {len(helped)} options of --help")


def main():
    mode, build, source, app_id = sys.argv[1:5]
    build, source = pathlib.Path(build), pathlib.Path(source)
    {"install": lambda: check_install(build, app_id),
     "validate": lambda: check_validators(build, app_id),
     "man": lambda: check_man(build, source)}[mode]()


if __name__ == "__main__":
    main()
