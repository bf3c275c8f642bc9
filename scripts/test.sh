#!/usr/bin/env bash
# Installs what is missing, builds the game and every control twice (a normal build
# and one with AddressSanitizer and UndefinedBehaviorSanitizer), runs every test
# headless in both, and checks that scripts/deps.sh names every package the build read.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/deps.sh
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
jobs=$(nproc)

# Every option a build relies on is given here, so an earlier configure of the same
# folder (scripts/play.sh turns the tests off in build/release) changes nothing.
release_options=(-DCMAKE_BUILD_TYPE=Release -DZARNITH_TESTS=ON -DZARNITH_BENCH=ON -DZARNITH_SANITIZE=OFF
    -DZARNITH_WERROR=ON)
asan_options=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g" -DZARNITH_TESTS=ON -DZARNITH_BENCH=OFF
    -DZARNITH_SANITIZE=ON -DZARNITH_WERROR=ON)

# Every C++ source is laid out as .clang-format says; the check names each file it
# would change and stops before the long builds.
echo "== layout check"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t sources < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h')
else
    mapfile -t sources < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
unformatted=()
for f in "${sources[@]}"; do
    if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then
        unformatted+=("$f")
    fi
done
if ((${#unformatted[@]})); then
    printf 'clang-format would change %s\n' "${unformatted[@]}"
    echo "test.sh: ${#unformatted[@]} source files are not laid out as .clang-format says (run clang-format -i on them)."
    exit 1
fi

summary=()
run() {
    local name=$1 dir=$2
    shift 2
    echo "== $name build"
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
    # A build that registers no test fails: an empty run is not a passing one.
    ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$jobs" | tee "$dir/ctest.log"
    local passed
    passed=$(sed -nE 's/^100% tests passed, 0 tests failed out of ([0-9]+)$/\1/p' "$dir/ctest.log")
    summary+=("$name build: $passed of $passed test programs passed")
}

run normal build/release "${release_options[@]}"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run sanitizer build/asan "${asan_options[@]}"
echo "== package check"
scripts/check-deps.sh build/release build/asan -- "${release_options[@]}"
echo "test.sh: ${summary[0]}; ${summary[1]}; scripts/deps.sh covers every package the build read."
