#!/usr/bin/env bash
# Builds the game's third-party libraries for the browser with the machine's emscripten, from
# Debian's source packages (Debian's patches applied), as static libraries without threads, into
# one cached install prefix. Prints the prefix's absolute path as the last line of stdout; all
# progress goes to stderr.
#
#   prefix="$(bash tools/web-deps.sh)"
#   emcmake cmake -S . -B build-web -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix"
#
# CMAKE_FIND_ROOT_PATH is the one that matters: emscripten's toolchain file makes find_package()
# and find_library() look only below emscripten's sysroot and below the roots named there.
#
# CMake packages in the prefix, and the targets they provide:
#   SDL2        SDL2::SDL2 (alias of SDL2::SDL2-static), SDL2::SDL2main     SDL's own config
#   SDL2_image  SDL2_image::SDL2_image (and SDL2_image::SDL2_image-static)  own config, completed
#   SDL2_ttf    SDL2_ttf::SDL2_ttf (and SDL2_ttf::SDL2_ttf-static)          own config, completed
#   SDL2_mixer  SDL2_mixer::SDL2_mixer (and SDL2_mixer::SDL2_mixer-static)  own config, completed
#   box2d       box2d::box2d                                                Box2D's own config
#   Ogg         Ogg::ogg;  Vorbis  Vorbis::vorbis, Vorbis::vorbisfile       their own configs
#   freetype    freetype                                                    its own config
# zlib and libpng install no config; CMake's FindZLIB and FindPNG find them (ZLIB::ZLIB,
# PNG::PNG). Each library target brings what a static link of it needs besides (SDL2_mixer:
# libvorbisfile, libvorbis, libogg; SDL2_ttf: FreeType, libpng, zlib; SDL2_image: libpng, zlib;
# all three: SDL2), and SDL2::SDL2 brings the emscripten link options SDL needs (see
# complete_sdl2_config). A program that sets -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE itself overrides
# them, and then has to list $autoResumeAudioContext and $dynCall too.
#
# The cache lives in ${XDG_CACHE_HOME:-$HOME/.cache}/tolvaren/web-deps/:
#   <key>/      the prefix; <key> hashes emscripten's version, every source package's Debian
#               version and this recipe, so a change of any of them builds a new prefix
#   memo/       maps what the key depends on locally (apt's source indexes, emscripten, this
#               recipe) to the key, so a warm run needs neither apt nor emcc
#   scratch/    downloads and build trees of the build in progress; removed after success
set -euo pipefail

# The source packages. build_libraries knows which ones need which.
readonly PACKAGES=(zlib libpng1.6 freetype libogg libvorbis libsdl2 libsdl2-image libsdl2-ttf
                   libsdl2-mixer box2d)
# Debian packages providing the tools this script runs.
readonly TOOL_PACKAGES=(emscripten dpkg-dev cmake ninja-build make)
readonly TOOL_COMMANDS=(emcc dpkg-source cmake ninja make)

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
readonly self="$here/$(basename "${BASH_SOURCE[0]}")"
readonly patch_dir="$here/web-deps"
readonly root="${XDG_CACHE_HOME:-${HOME:?}/.cache}/tolvaren/web-deps"
readonly scratch="$root/scratch"
jobs="$(nproc)"
readonly jobs

log() { printf 'web-deps [%3d s]: %s\n' "$SECONDS" "$*" >&2; }
die() { log "error: $*"; exit 1; }

as_root() {
    if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi
}

hash_text() { sha256sum | cut -c1-16; }

# ---------------------------------------------------------------------------------------------
# Cache key

recipe_hash() {
    {
        cat "$self"
        if [[ -d $patch_dir ]]; then
            find "$patch_dir" -type f -print0 | sort -z | xargs -0r cat
        fi
    } | hash_text
}

emscripten_version() {
    local emcc dir version="" debian=""
    emcc="$(command -v emcc)" || { echo "none"; return; }
    dir="$(dirname "$(readlink -f "$emcc")")"
    [[ -f $dir/emscripten-version.txt ]] && version="$(tr -d '"\n' < "$dir/emscripten-version.txt")"
    # Debian's revision counts too: its patches change what emcc produces.
    if [[ $dir == /usr/share/emscripten ]]; then
        debian="$(dpkg-query -W -f='${Version}' emscripten 2>/dev/null || true)"
    fi
    echo "emscripten ${version:-unknown} ${debian:+debian $debian} at $dir"
}

# What the key is derived from, given the associative array (package -> Debian version) named $1.
key_inputs() {
    local -n package_versions=$1
    local pkg
    emscripten_version
    echo "recipe $recipe"
    for pkg in "${PACKAGES[@]}"; do echo "$pkg ${package_versions[$pkg]}"; done
}

# Everything the key is derived from that is known without asking apt: the source indexes change
# only through apt-get update.
local_fingerprint() {
    local lists=()
    shopt -s nullglob
    lists=(/var/lib/apt/lists/*_Sources*)
    shopt -u nullglob
    {
        echo "$recipe"
        emscripten_version
        ((${#lists[@]} == 0)) || stat -c '%n %s %Y' "${lists[@]}"
    } | hash_text
}

# ---------------------------------------------------------------------------------------------
# Tools and apt sources

missing_tool_packages() {
    local i
    for i in "${!TOOL_COMMANDS[@]}"; do
        command -v "${TOOL_COMMANDS[i]}" >/dev/null || echo "${TOOL_PACKAGES[i]}"
    done
}

# Writes deb-src twins of the machine's deb entries (both the deb822 and the one-line format), so
# source packages come from the same mirrors, suites and keys. Returns 1 when nothing was added.
add_deb_src_entries() {
    local dir=/etc/apt/sources.list.d
    [[ -e $dir/tolvaren-src.sources || -e $dir/tolvaren-src.list ]] && return 1
    local stanzas lines
    shopt -s nullglob
    local deb822=("$dir"/*.sources) oneline=(/etc/apt/sources.list "$dir"/*.list)
    shopt -u nullglob
    stanzas="$( ((${#deb822[@]} == 0)) || awk '
        function flush() {
            if (n && is_deb && !has_src && !disabled) {
                if (out) print ""
                for (i = 1; i <= n; i++) print buf[i]
                out = 1
            }
            n = 0; is_deb = 0; has_src = 0; disabled = 0
        }
        FNR == 1 { flush() }
        /^[ \t]*#/ { next }
        /^[ \t]*$/ { flush(); next }
        /^Types:/ {
            for (i = 2; i <= NF; i++) { if ($i == "deb") is_deb = 1; if ($i == "deb-src") has_src = 1 }
            buf[++n] = "Types: deb-src"; next
        }
        /^Enabled:[ \t]*[Nn]o/ { disabled = 1 }
        { buf[++n] = $0 }
        END { flush() }' "${deb822[@]}" 2>/dev/null)" || stanzas=""
    lines="$(cat "${oneline[@]}" 2>/dev/null | awk '
        $1 == "deb-src" { have[substr($0, index($0, $2))] = 1; next }
        $1 == "deb" { want[++n] = substr($0, index($0, $2)) }
        END { for (i = 1; i <= n; i++) if (!(want[i] in have)) print "deb-src " want[i] }')" || lines=""
    [[ -n $stanzas || -n $lines ]] || return 1
    if [[ -n $stanzas ]]; then
        log "adding deb-src entries: $dir/tolvaren-src.sources"
        printf '%s\n' "$stanzas" | as_root tee "$dir/tolvaren-src.sources" >/dev/null
    fi
    if [[ -n $lines ]]; then
        log "adding deb-src entries: $dir/tolvaren-src.list"
        printf '%s\n' "$lines" | as_root tee "$dir/tolvaren-src.list" >/dev/null
    fi
}

have_source_index() {
    [[ -n "$(apt-cache showsrc --only-source libsdl2 2>/dev/null)" ]]
}

prepare_apt_and_tools() {
    local missing added=0
    mapfile -t missing < <(missing_tool_packages)
    add_deb_src_entries && added=1
    if ((added)) || ((${#missing[@]})) || ! have_source_index; then
        log "apt-get update"
        as_root apt-get update -qq >&2
    fi
    have_source_index || die "apt has no source index; is there a deb-src entry for Debian?"
    if ((${#missing[@]})); then
        log "installing ${missing[*]}"
        as_root env DEBIAN_FRONTEND=noninteractive \
            apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
    fi
}

# ---------------------------------------------------------------------------------------------
# Sources

# The versions apt knows for a source package, newest first.
source_versions() {
    local versions=() sorted=() v i
    mapfile -t versions < <(apt-cache showsrc --only-source "$1" | awk '/^Version:/ { print $2 }' | sort -u)
    for v in "${versions[@]}"; do
        for ((i = 0; i < ${#sorted[@]}; i++)); do
            dpkg --compare-versions "$v" gt "${sorted[i]}" && break
        done
        sorted=("${sorted[@]:0:i}" "$v" "${sorted[@]:i}")
    done
    ((${#sorted[@]})) || die "no source package $1"
    printf '%s\n' "${sorted[@]}"
}

# Downloads the newest version of a source package that the mirror serves into $2 and prints that
# version. Index entries can run ahead of a mirror (a security update listed whose files are not
# there yet), so an older version is the fallback rather than a failed build.
fetch_source() {
    local pkg=$1 dir=$2 version
    while read -r version; do
        rm -rf "$dir" && mkdir -p "$dir"
        log "fetching $pkg $version"
        if (cd "$dir" && apt-get source --download-only -qq "$pkg=$version" >&2 2>"$dir.log"); then
            echo "$version"
            return
        fi
        log "$pkg $version cannot be fetched ($(grep -m1 '^E:' "$dir.log" || true)); trying an older one"
    done < <(source_versions "$pkg")
    log "no version of $pkg can be fetched"
    return 1
}

# Fills the associative array named $1 with the version fetched of every package. A stale source
# index names versions that have left the mirror; it is refreshed once before giving up.
fetch_sources() {
    local -n fetched=$1
    local pkg attempt
    for attempt in 1 2; do
        for pkg in "${PACKAGES[@]}"; do
            fetched[$pkg]="$(fetch_source "$pkg" "$scratch/dl/$pkg")" || break
        done
        [[ -n ${fetched[$pkg]} ]] && return
        ((attempt == 1)) || break
        log "apt-get update"
        as_root apt-get update -qq >&2
    done
    die "the sources cannot be fetched"
}

extract_source() {
    local dl=$1 dest=$2 dsc
    dsc="$(echo "$dl"/*.dsc)"
    mkdir -p "$(dirname "$dest")"
    # apt already checked every file against the signed index, and the archive key is not
    # necessarily in a keyring dpkg-source looks at.
    dpkg-source --no-check -x "$dsc" "$dest" >&2
}

# ---------------------------------------------------------------------------------------------
# Builds. Each function gets the extracted source tree and installs into $prefix.

emscripten_env() {
    # Debian's emscripten needs Debian's node-acorn; a node that is not Debian's does not look in
    # /usr/share/nodejs on its own.
    if [[ -d /usr/share/nodejs ]]; then
        export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
    fi
}

cmake_build() {
    local name=$1 src=$2
    shift 2
    local build="$scratch/build/$name"
    local args=(
        -G Ninja -Wno-dev
        -DCMAKE_BUILD_TYPE=Release
        # CMake's Release flags say -O3.
        -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG"
        -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG"
        -DCMAKE_INSTALL_PREFIX="$prefix"
        -DCMAKE_INSTALL_LIBDIR=lib
        -DCMAKE_PREFIX_PATH="$prefix"
        # Emscripten's toolchain file confines find_*() to its sysroot unless the prefix is a root.
        -DCMAKE_FIND_ROOT_PATH="$prefix"
        -DBUILD_SHARED_LIBS=OFF
        # The SDL libraries default to -fPIC, which only side modules need.
        -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
    )
    emcmake cmake -S "$src" -B "$build" "${args[@]}" "$@" >&2
    cmake --build "$build" -j "$jobs" >&2
    cmake --install "$build" >&2
}

build_zlib() {
    # zlib's CMake build makes a shared and a static library of the same name, which collide when
    # emscripten turns the shared one into a static one too; its configure script has --static.
    (
        cd "$1"
        CFLAGS="-O2" emconfigure ./configure --static --prefix="$prefix" >&2
        emmake make -j "$jobs" libz.a >&2
        emmake make install >&2
    )
}

build_libpng1_6() {
    # libpng's SIMD code is for x86, ARM, MIPS and POWER; emscripten calls itself x86.
    cmake_build libpng "$1" \
        -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF \
        -DPNG_HARDWARE_OPTIMIZATIONS=OFF
}

build_freetype() {
    # Neither HarfBuzz, Brotli (WOFF2) nor bzip2 fonts are needed. FreeType's own copy of inflate
    # is no way around zlib: its symbols are not all private and clash with libz.a in one link.
    cmake_build freetype "$1" \
        -DFT_REQUIRE_ZLIB=ON -DFT_REQUIRE_PNG=ON \
        -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_libogg() {
    # CMake's check_type_size() reads the size out of the program it links, but emscripten's
    # program is a .js that keeps its data in a separate .wasm, so every size comes back empty.
    # libogg only needs to know that the <stdint.h> types have their usual sizes.
    local sizes=() type
    for type in INT16:2 UINT16:2 INT32:4 UINT32:4 INT64:8; do
        sizes+=("-DHAVE_${type%:*}_SIZE=TRUE" "-D${type%:*}_SIZE=${type#*:}")
    done
    cmake_build libogg "$1" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF "${sizes[@]}"
}

build_libvorbis() {
    cmake_build libvorbis "$1"
}

build_libsdl2() {
    # No pthreads: threads in the page need SharedArrayBuffer and cross-origin isolation.
    cmake_build libsdl2 "$1" \
        -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_PTHREADS=OFF \
        -DSDL_TEST=OFF -DSDL_TESTS=OFF
}

build_libsdl2_image() {
    local format off=()
    for format in AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do
        off+=("-DSDL2IMAGE_$format=OFF")
    done
    # The stb backend would decode PNG with stb_image instead of libpng.
    cmake_build libsdl2-image "$1" \
        -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
        -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
        -DSDL2IMAGE_BACKEND_STB=OFF \
        -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SHARED=OFF \
        "${off[@]}"
}

build_libsdl2_ttf() {
    cmake_build libsdl2-ttf "$1" \
        -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
}

build_libsdl2_mixer() {
    # WAVE is built in; OGG through libvorbisfile, linked rather than dlopen()ed. The music
    # command player would fork(), which a page cannot.
    cmake_build libsdl2-mixer "$1" \
        -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
        -DSDL2MIXER_WAVE=ON \
        -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF \
        -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
        -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF
}

build_box2d() {
    cmake_build box2d "$1" \
        -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
}

# ---------------------------------------------------------------------------------------------
# CMake configs: what the libraries install, completed to what the game expects

# SDL's audio code calls emscripten's JavaScript functions autoResumeAudioContext and dynCall,
# which a link only includes when asked to; emscripten's own SDL2 port asks the same way. Every
# program linking SDL2::SDL2 gets that from the config rather than having to know. The list is
# read from a file because a "$" does not survive CMake's quoting for the shell. -sUSE_SDL=0 keeps
# emscripten's JavaScript SDL 1 from standing in, unnoticed, for any SDL function left undefined.
complete_sdl2_config() {
    local dir="$prefix/lib/cmake/SDL2"
    [[ -f $dir/SDL2Config.cmake ]] || die "SDL2 installed no $dir/SDL2Config.cmake"
    printf '%s\n' '$autoResumeAudioContext' '$dynCall' > "$dir/sdl2-js-library-functions.txt"
    cat >> "$dir/SDL2Config.cmake" <<'EOF'

# Appended by tools/web-deps.sh: the emscripten link options SDL2 needs.
if(TARGET SDL2::SDL2-static)
    set_property(TARGET SDL2::SDL2-static PROPERTY INTERFACE_LINK_OPTIONS
        "-sUSE_SDL=0"
        "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/sdl2-js-library-functions.txt")
endif()
EOF
}

# A static-only build of SDL2_image, SDL2_ttf or SDL2_mixer exports only <name>::<name>-static,
# and SDL2_ttf's and SDL2_mixer's do not even link SDL2. The game links <name>::<name>, as with
# Debian's shared libraries, and may find the package before SDL2.
complete_sdl_satellite_config() {
    local name=$1
    local config="$prefix/lib/cmake/$name/${name}Config.cmake"
    [[ -f $config ]] || die "$name installed no $config"
    cat >> "$config" <<EOF

# Appended by tools/web-deps.sh: ${name}::${name} for the static-only build, linking SDL2 too.
include(CMakeFindDependencyMacro)
if(NOT TARGET SDL2::SDL2-static)
    find_dependency(SDL2)
endif()
if(TARGET ${name}::${name}-static AND NOT TARGET ${name}::${name})
    add_library(${name}::${name} INTERFACE IMPORTED)
    set_target_properties(${name}::${name} PROPERTIES
        INTERFACE_LINK_LIBRARIES "${name}::${name}-static;SDL2::SDL2-static")
endif()
EOF
}

# The SDL2_mixer and SDL2_ttf configs find their codec libraries through find modules that know
# only the one library (libvorbisfile.a, libfreetype.a) and not what a static link of it needs
# besides (libvorbis and libogg; libpng and zlib). The libraries' own configs know, so modules
# that defer to those take the place of the find modules: each config puts its own directory on
# CMAKE_MODULE_PATH, ahead of CMake's FindFreetype.
write_find_module() {
    local module=$1 target=$2 package=$3 package_target=$4
    cat > "$module" <<EOF
# Written by tools/web-deps.sh: ${target} from ${package}'s own config, which knows what a static
# link of it needs besides.
find_package(${package} CONFIG QUIET)
if(TARGET ${package_target} AND NOT TARGET ${target})
    add_library(${target} INTERFACE IMPORTED)
    set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES ${package_target})
endif()
if(TARGET ${target})
    set(_web_deps_target ${target})
endif()
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(\${CMAKE_FIND_PACKAGE_NAME} REQUIRED_VARS _web_deps_target)
unset(_web_deps_target)
EOF
}

complete_configs() {
    local name
    complete_sdl2_config
    for name in SDL2_image SDL2_ttf SDL2_mixer; do
        complete_sdl_satellite_config "$name"
    done
    [[ -f $prefix/lib/cmake/SDL2_mixer/Findvorbisfile.cmake ]] || die "SDL2_mixer's config changed"
    write_find_module "$prefix/lib/cmake/SDL2_mixer/Findvorbisfile.cmake" \
        vorbisfile::vorbisfile Vorbis Vorbis::vorbisfile
    write_find_module "$prefix/lib/cmake/SDL2_ttf/FindFreetype.cmake" \
        Freetype::Freetype freetype freetype
}

# Configures and links a program using every target the game uses, the way the game does, so a
# prefix whose configs do not work is never marked complete.
check_prefix() {
    local dir="$scratch/check"
    mkdir -p "$dir"
    cat > "$dir/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.16)
project(web_deps_check C CXX)
find_package(SDL2 REQUIRED)
find_package(SDL2_image REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(SDL2_mixer REQUIRED)
find_package(box2d REQUIRED)
add_executable(check main.cpp)
target_link_libraries(check PRIVATE SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf
                                    SDL2_mixer::SDL2_mixer box2d::box2d)
EOF
    cat > "$dir/main.cpp" <<'EOF'
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <box2d/box2d.h>

int main(int, char**) {
    b2World world(b2Vec2(0.0f, -10.0f));
    SDL_Init(0);
    int ok = IMG_Init(IMG_INIT_PNG) == IMG_INIT_PNG && TTF_Init() == 0 &&
             (Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) != 0;
    SDL_Surface* png = IMG_Load("missing.png");
    TTF_Font* font = TTF_OpenFont("missing.ttf", 12);
    Mix_Music* music = Mix_LoadMUS("missing.ogg");
    SDL_Log("%d %p %p %p %d", ok, (void*)png, (void*)font, (void*)music, world.GetBodyCount());
    SDL_Quit();
    return 0;
}
EOF
    emcmake cmake -S "$dir" -B "$dir/build" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" >&2
    cmake --build "$dir/build" >&2
    [[ -f $dir/build/check.js && -f $dir/build/check.wasm ]] || die "the test program did not link"
    grep -q "function autoResumeAudioContext" "$dir/build/check.js" ||
        die "the test program lacks the JavaScript functions SDL's audio calls"
}

# ---------------------------------------------------------------------------------------------

# Runs one of this script's functions with its output in a log file of its own, as builds run
# side by side; on failure shows the end of the log. The function runs in a fresh shell (see the
# end of the script) because set -e does not act in a function whose status is tested, as here.
run_logged() {
    local output=$1
    shift
    mkdir -p "$(dirname "$output")"
    if ! prefix="$prefix" bash "$self" --step "$@" > "$output" 2>&1; then
        tail -n 40 "$output" >&2
        log "failed: $*; the whole log is $output"
        return 1
    fi
}

extract_and_build() {
    local pkg=$1
    extract_source "$scratch/dl/$pkg" "$scratch/src/$pkg"
    "build_${pkg//[-.]/_}" "$scratch/src/$pkg"
}

build_package() {
    log "building $1"
    run_logged "$scratch/log/$1.log" extract_and_build "$1"
}

build_packages() {
    local pkg
    for pkg in "$@"; do
        build_package "$pkg" || return 1
    done
}

# SDL2's configure step runs some 160 checks one after another, each a compile and an emcc link,
# on one core for over four minutes; the libraries that do not need SDL2 build meanwhile. A
# failure on one side waits for the other rather than leave it running.
build_libraries() {
    build_packages libsdl2 &
    local sdl2=$! others=0
    build_packages zlib libpng1.6 freetype libogg libvorbis box2d || others=1
    wait "$sdl2" && ((others == 0)) || return 1
    build_packages libsdl2-image libsdl2-ttf libsdl2-mixer
}

build_prefix() {
    rm -rf "$prefix"
    mkdir -p "$prefix"
    build_libraries || die "the build failed; its trees and logs are in $scratch"
    complete_configs
    log "checking the prefix with a test program"
    run_logged "$scratch/log/check.log" check_prefix || die "the prefix does not work"
    printf '%s\n' "$1" > "$prefix/versions.txt"
    # Written last: its presence means the prefix is whole.
    touch "$prefix/.complete"
}

main() {
    # Everything but the final path goes to stderr, whatever the tools print.
    exec 3>&1 1>&2
    # Once: a key and a memo must describe the same recipe even if the script is edited meanwhile.
    recipe="$(recipe_hash)"

    local fingerprint key
    fingerprint="$(local_fingerprint)"
    if key="$(cat "$root/memo/$fingerprint" 2>/dev/null)" && [[ -f $root/$key/.complete ]]; then
        echo "$root/$key" >&3
        return
    fi

    mkdir -p "$root"
    exec 9> "$root/.lock"
    flock 9
    # Another run may have finished the same prefix while this one waited.
    if key="$(cat "$root/memo/$fingerprint" 2>/dev/null)" && [[ -f $root/$key/.complete ]]; then
        echo "$root/$key" >&3
        return
    fi

    prepare_apt_and_tools
    emscripten_env
    local started=$SECONDS
    rm -rf "$scratch"
    mkdir -p "$scratch/dl"

    local -A versions=()
    local inputs
    fetch_sources versions
    inputs="$(key_inputs versions)"
    key="$(hash_text <<< "$inputs")"
    prefix="$root/$key"

    if [[ -f $prefix/.complete ]]; then
        log "already built: $prefix"
    else
        build_prefix "$inputs"
        log "built in $((SECONDS - started)) s: $prefix"
    fi
    rm -rf "$scratch"
    # The fingerprint is taken again: installing emscripten or updating apt changed it.
    mkdir -p "$root/memo"
    echo "$key" > "$root/memo/$(local_fingerprint)"
    echo "$prefix" >&3
}

# "--step <function> <arguments>" runs one function, for run_logged. Sourcing the script defines
# the functions without running anything.
if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
    if [[ ${1-} == --step ]]; then
        shift
        "$@"
    else
        main "$@"
    fi
fi
