# Installs the Debian packages named as arguments that this machine lacks.
# Sourced by the build scripts; uses apt-get as root, else sudo.
ensure_packages() {
  local missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What building and testing need: the compiler, the test and benchmark
# libraries, Qt 6 Widgets with a font for the window, and jq, with which a
# test edits `list`'s JSON as users do.
BUILD_PACKAGES=(g++ cmake make pkg-config libgtest-dev libgmock-dev libbenchmark-dev
                qt6-base-dev qt6-translations-l10n fonts-dejavu-core jq)

# What the whole-process benchmarks (bench/cli-set-vs-cp.sh) need.
BENCH_PACKAGES=(hyperfine time python3)

# What fuzzing needs: clang with libFuzzer and the sanitizers' runtime.
FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)

# What the Windows build under wine needs: the MinGW-w64 cross compiler, wine,
# the GoogleTest sources to build for the target, the locale sources for a
# Russian locale, a virtual display with a window manager for the window's
# tests, and icoutils, with which a test reads the icon back from the program.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix wine wine64 cmake make googletest locales
                  xvfb xauth openbox icoutils)

# What packaging the Windows programs, checking the zip and taking the
# window's picture need.
PACKAGE_PACKAGES=(zip unzip icoutils xdotool imagemagick)

# What the tests of the installed files read them back with: man, the
# desktop entry's and the metainfo's validators.
INSTALL_TEST_PACKAGES=(man-db appstream desktop-file-utils)

# What the Debian package is made and checked with (tools/package-debian.sh),
# and what its test starts the installed window with and reads its icons by.
DEBIAN_PACKAGES=(dpkg-dev lintian xvfb xauth xdotool x11-utils openbox)
