#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed programs
# from there with a fresh home, far from the source and build trees; checks
# the desktop files there and the file types the MIME package gives.
#   installed_program.sh BUILD_DIR CORPUS_DIR
set -euo pipefail
build=$1 corpus=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
fresh_env() {
    local home=$work/home-$1
    mkdir -p "$home"
    echo env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen
}
cd "$work"

# Everything the package holds is in its place.
for file in bin/zestra-cli bin/kalorix-builddb bin/handheld-launcher \
    share/saporia-zestra/category.txt share/saporia-zestra/samples/recipes.json \
    share/saporia-zestra/companion.html share/man/man1/zestra-cli.1.gz \
    share/bash-completion/completions/zestra-cli share/mime/packages/saporia-zestra.xml; do
    [ -e "$prefix/$file" ] || fail "$file is not installed"
done
libs=$(find "$prefix" -name 'libkalorix.so.*' -path '*saporia-zestra*' | head -1)
[ -n "$libs" ] || fail "libkalorix is not installed"
readelf -d "$libs" | grep -q 'SONAME.*libkalorix\.so\.[0-9]' || fail "libkalorix has no versioned SONAME"
readelf -d "$prefix/bin/zestra-cli" | grep -q 'RUNPATH.*\$ORIGIN/' || fail "zestra-cli has no relative run path"

# zestra-cli installs from the prefix's own data and reads the samples.
$(fresh_env cli) "$prefix/bin/zestra-cli" help >/dev/null || fail "zestra-cli help"
$(fresh_env cli) "$prefix/bin/zestra-cli" install >"$work/install.txt" || fail "zestra-cli install"
grep -q "created Recipes.mdb with" "$work/install.txt" || fail "install: $(cat "$work/install.txt")"
grep -q "created nutrition.mdb" "$work/install.txt" || fail "install built no nutrition.mdb"
grep -q "copied adofiltr.so" "$work/install.txt" || fail "install copied no components"
$(fresh_env cli) "$prefix/bin/zestra-cli" list | grep -q "Banana Bread" || fail "zestra-cli list"
# The completion offers the commands, then a command's fixed words.
bash -c "source '$prefix/share/bash-completion/completions/zestra-cli'
             COMP_WORDS=(zestra-cli imp); COMP_CWORD=1; _zestra_cli; [ \"\${COMPREPLY[*]}\" = import ]
             COMP_WORDS=(zestra-cli import ''); COMP_CWORD=2; _zestra_cli
             printf '%s\n' \"\${COMPREPLY[@]}\" | grep -qx mxp" || fail "bash completion"

if [ -x "$prefix/bin/zestra" ]; then
    # The first start runs the installer step by itself, then the window shows.
    "$prefix/bin/zestra" --help | grep -q "$prefix/share/saporia-zestra/companion.html" ||
        fail "zestra --help does not name the installed manual"
    $(fresh_env gui) ZESTRA_SCREENSHOT="$work/main.png" ZESTRA_SCREENSHOT_DELAY=50 \
        timeout 60 "$prefix/bin/zestra" >/dev/null 2>&1 || fail "zestra did not start and end"
    [ -s "$work/main.png" ] || fail "zestra showed no main window"
    [ -f "$work/home-gui/.local/share/saporia-zestra/Recipes.mdb" ] || fail "the first start installed nothing"
    [ -f "$work/home-gui/.config/Saporia Zestra v5/Saporia Zestra v5.ini" ] || fail "no settings in XDG_CONFIG_HOME"
    # A picture of a command that is not there: exit code 3 and no file.
    code=0
    $(fresh_env gui) ZESTRA_SCREENSHOT="$work/none.png" ZESTRA_SCREENSHOT_ACTION=mnuNoSuchCommand \
        ZESTRA_SCREENSHOT_DELAY=50 timeout 60 "$prefix/bin/zestra" >/dev/null 2>&1 || code=$?
    [ "$code" -eq 3 ] && [ ! -e "$work/none.png" ] || fail "an unknown command gave exit code $code"

    desktop-file-validate "$prefix/share/applications/saporia-zestra.desktop" || fail "desktop entry"
    appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml >/dev/null ||
        fail "metainfo: $(appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml)"
    for size in 16 22 24 32 48 64 128 256; do
        [ -f "$prefix/share/icons/hicolor/${size}x${size}/apps/saporia-zestra.png" ] || fail "icon $size"
    done
fi

# The file types, as the desktop's file manager (GIO) sees them once the
# package is in place.
XDG_DATA_DIRS="$prefix/share:/usr/share" update-mime-database "$prefix/share/mime" 2>"$work/mime.txt" ||
    fail "MIME package: $(cat "$work/mime.txt")"
[ ! -s "$work/mime.txt" ] || fail "MIME package: $(cat "$work/mime.txt")"
printf 'SQLite format 3\0' >"$work/plain.sqlite"
cp "$work/home-cli/.local/share/saporia-zestra/Recipes.mdb" "$work/Party.mdb"
cp "$work/plain.sqlite" "$work/noname"
# A Meal-Master file without an extension of its own is told by its header.
cp "$corpus/mealmaster/31000.mmf" "$work/unnamed-recipes"
expected="text/x-mealmaster text/x-mealmaster text/x-mastercook application/x-saporia-recipes application/vnd.sqlite3"
got=$(for file in "$corpus/mealmaster/31000.mmf" "$work/unnamed-recipes" \
    "$corpus/mastercook/BBQ-ARC1.MXP" "$work/Party.mdb" "$work/noname"; do
    XDG_DATA_DIRS="$prefix/share:/usr/share" gio info -a standard::content-type "$file" |
        sed -n 's/^ *standard::content-type: //p'
done | tr '\n' ' ')
[ "$got" = "$expected " ] || fail "file types: got '$got', expected '$expected'"
echo "installed program: all checks passed"
