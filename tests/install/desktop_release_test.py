#!/usr/bin/env python3
"""The desktop release as a user gets it: an install into a fresh prefix, the launcher files
checked by the desktop's own validators, and the man page against --help.

usage: desktop_release_test.py MODE BUILD_DIR SOURCE_DIR APP_ID
MODE: install (starts the installed game), deb (builds the Debian package and starts the game
unpacked from it), validate (launcher files), man (man page vs --help)
"""
import json
import os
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
        expected = [prefix / "games" / "pixters", share / "pixters" / "config.json",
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
        check_packs_and_pages(share / "pixters")

        run_installed(prefix, tmp)
        run_installed_in_french(prefix, tmp)


LANGUAGES = ["ru", "en", "ar", "de", "es", "fa", "fr", "he", "hi", "id", "it", "ja", "ko", "nl",
             "pl", "pt", "ro", "th", "tr", "uk", "vi", "zh"]


def check_packs_and_pages(assets):
    """Every pack is installed unpacked and complete beside the shipped list, without the
    archives; every language has its three parents' pages."""
    packs = assets / "packs"
    index = json.loads((packs / "index.json").read_text())
    codes = [p["code"] for p in index["packs"]]
    if sorted(codes + ["en"]) != sorted(LANGUAGES):
        fail(f"the shipped pack list names {codes}")
    for code in codes:
        if not (packs / code / ".complete").is_file() or not list((packs / code).glob("*.ogg")):
            fail(f"the {code} pack is not installed complete")
    if list(packs.glob("*.tar.gz")):
        fail("the pack archives were installed beside the unpacked packs")
    missing = [f"legal/{c}/{n}.html" for c in LANGUAGES
               for n in ("terms", "privacy", "other_games")
               if not (assets / "legal" / c / f"{n}.html").is_file()]
    if missing:
        fail("pages not installed: " + ", ".join(missing))
    print(f"{len(codes)} packs installed complete; {3 * len(LANGUAGES)} pages installed")


def run_installed_in_french(prefix, tmp):
    """A French device without a network: French is there at once, and its voice lines play."""
    home = tmp / "home-fr"
    state = tmp / "state-fr.json"
    script = tmp / "fr.script"
    # The introduction's first lines play once the pixters screen is up.
    script.write_text("until-screen pixters 600\nframes 90\ndump " + str(state) + "\nquit\n")
    env = {"PATH": "/usr/bin:/bin", "HOME": str(home)}
    env.update({k: v for k, v in os.environ.items() if k.endswith("SAN_OPTIONS")})
    r = subprocess.run([str(prefix / "games" / "pixters"), "--headless", "--window", "64x36",
                        "--device-lang", "fr_FR.UTF-8", "--network", "off", "--script",
                        str(script)], capture_output=True, text=True, timeout=120, cwd=tmp,
                       env=env)
    if r.returncode != 0:
        fail(f"installed game in French exited {r.returncode}: {r.stdout}{r.stderr}")
    s = json.loads(state.read_text())
    if s["game_state"]["current_mod"] != "fr":
        fail("the installed game did not take French: " + s["game_state"]["current_mod"])
    if (home / ".local" / "share" / "pixters" / "packs" / "fr").exists():
        fail("French was downloaded although it came with the game")
    voices = [v["f_name"] for v in s["entities"].get("fsnd", []) if v.get("is_set") == 1]
    if not voices or not all(v.startswith("fr/") for v in voices):
        fail(f"no French voice line plays: {voices}")
    print(f"installed game chose French at once and plays {voices}")


def run_installed(prefix, tmp):
    """Starts the game installed under prefix headless, as on a fresh user's first start."""
    state = tmp / "state.json"
    # A bare environment (sanitizer settings aside): the save area goes under HOME.
    env = {"PATH": "/usr/bin:/bin", "HOME": str(tmp / "home")}
    env.update({k: v for k, v in os.environ.items() if k.endswith("SAN_OPTIONS")})
    r = subprocess.run([str(prefix / "games" / "pixters"), "--headless", "--window", "64x36",
                        "--frames", "300", "--dump-state", str(state)],
                       capture_output=True, text=True, timeout=120, cwd=tmp, env=env)
    if r.returncode != 0:
        fail(f"installed game exited {r.returncode}: {r.stdout}{r.stderr}")
    s = json.loads(state.read_text())
    # No locale in the environment is English: the language screen chooses it and goes on.
    if s["screen"] != "pixters" or s["game_state"]["current_mod"] != "en":
        fail("installed game ended on " + s["screen"])
    if pathlib.Path(s["assets_dir"]) != prefix / "share" / "pixters":
        fail("installed game read its assets from " + s["assets_dir"])
    if not (tmp / "home" / ".local" / "share" / "pixters" / "setting.json").is_file():
        fail("installed game kept no settings in its save area")
    print(f"installed game chose English and reached pixters reading {s['assets_dir']}")


def check_deb(build, app_id):
    for t in ("cpack", "dpkg-deb", "dpkg-shlibdeps"):
        if not shutil.which(t):
            print(f"SKIP: {t} is not installed (scripts/setup installs it)")
            sys.exit(SKIP)
    with tempfile.TemporaryDirectory() as tmp:
        tmp = pathlib.Path(tmp)
        r = subprocess.run(["cpack", "-G", "DEB", "--config", str(build / "CPackConfig.cmake"),
                            "-B", str(tmp / "out")], capture_output=True, text=True)
        debs = list((tmp / "out").glob("pixters_*.deb"))
        if r.returncode != 0 or len(debs) != 1:
            fail("cpack -G DEB: " + r.stdout + r.stderr)
        deb = debs[0]
        info = subprocess.run(["dpkg-deb", "-f", str(deb), "Depends"], capture_output=True,
                              text=True, check=True).stdout
        # dpkg-shlibdeps found the libraries the program links.
        for lib in ("libsdl2-2.0-0", "libopenal1", "libpango-1.0-0", "libegl-mesa0"):
            if lib not in info:
                fail(f"the package does not depend on {lib}: {info}")
        files = subprocess.run(["dpkg-deb", "-c", str(deb)], capture_output=True, text=True,
                               check=True).stdout
        section = subprocess.run(["dpkg-deb", "-f", str(deb), "Section"], capture_output=True,
                                 text=True, check=True).stdout.strip()
        if section != "games":
            fail("the package's section is " + section)
        for f in ("./usr/games/pixters", "./usr/share/pixters/config.json",
                  "./usr/share/doc/pixters/copyright", "./usr/share/doc/pixters/changelog.Debian.gz",
                  "./usr/share/pixters/screenshots/menu.png",
                  f"./usr/share/applications/{app_id}.desktop",
                  f"./usr/share/metainfo/{app_id}.metainfo.xml",
                  "./usr/share/man/man6/pixters.6.gz"):
            if f not in files:
                fail(f"{f} is not in the package")
        # Unpacked as dpkg would, without touching this machine's /usr.
        subprocess.run(["dpkg-deb", "-x", str(deb), str(tmp / "root")], check=True)
        copyright = (tmp / "root/usr/share/doc/pixters/copyright").read_text()
        if not copyright.startswith("Format: https://www.debian.org/doc/packaging-manuals/"
                                    "copyright-format/1.0/"):
            fail("the copyright file is not machine-readable")
        # lintian is not among the build's packages; where it is installed, it has the last word.
        if shutil.which("lintian"):
            r = subprocess.run(["lintian", "--fail-on", "error,warning", str(deb)],
                               capture_output=True, text=True)
            if r.returncode != 0:
                fail("lintian: " + r.stdout + r.stderr)
            print("lintian: no error, no warning")
        else:
            print("lintian is not installed: not run")
        run_installed(tmp / "root" / "usr", tmp)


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
        desktop = (prefix / "share/applications" / (app_id + ".desktop")).read_text()
        metainfo = (prefix / "share/metainfo" / (app_id + ".metainfo.xml")).read_text()
        for code in LANGUAGES[:1] + LANGUAGES[2:]:
            for key in ("Name", "GenericName", "Comment"):
                if f"\n{key}[{code}]=" not in desktop:
                    fail(f"the launcher has no {key}[{code}]")
            if metainfo.count(f'xml:lang="{code}"') != 3:
                fail(f"the AppStream summary and description are not all in {code}")
        if "example.org" in metainfo:
            fail("the AppStream entry names a placeholder address")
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
     "deb": lambda: check_deb(build, app_id),
     "man": lambda: check_man(build, source)}[mode]()


if __name__ == "__main__":
    main()
