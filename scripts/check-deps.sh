#!/usr/bin/env bash
# Proves that scripts/deps.sh names every Debian package the build reads.
#
#   scripts/check-deps.sh <build folder>... [-- <cmake options>]
#
# Configures a fresh scratch folder with the given options under strace, and reads
# from each built folder what the compiler and the linker used (ninja's header
# dependencies, the tools and libraries on the command lines). Each file is resolved
# to the package that owns it; that package must be in scripts/deps.sh's list, depend
# on one that is (however deep), or belong to the base system every Debian install has
# (priority required). Prints each package that is missing with a file it supplies and
# fails; otherwise prints one line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

builds=()
while (($#)) && [[ $1 != -- ]]; do
    builds+=("$1")
    shift
done
(($#)) && shift
cmake_options=("$@")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

strace -f -qq -e trace=openat,open,execve -e signal=none -o "$work/strace" \
    cmake -S . -B "$work/configure" -G Ninja "${cmake_options[@]}" >"$work/configure.log" 2>&1 || {
    cat "$work/configure.log" >&2
    echo "check-deps: the configure step failed" >&2
    exit 1
}
for b in "${builds[@]}"; do
    [[ -f $b/build.ninja ]] || {
        echo "check-deps: $b is not a built folder" >&2
        exit 1
    }
done

# What the build read: the configure step's opened and started files, the compiler's
# headers, and the tools and libraries on the build's command lines.
collect() {
    # Of the configure step: the package configurations (CMake and pkg-config), the
    # headers and libraries its probes compile against, and the programs it starts;
    # not the locale and time-zone files the C library looks at when they are there.
    sed -nE 's/^[0-9]+ +(execve\()"([^"]+)".* = [0-9]+$/\2/p' "$work/strace"
    sed -nE 's/^[0-9]+ +(openat\(AT_FDCWD, |open\()"([^"]+)".* = [0-9]+$/\2/p' "$work/strace" |
        grep -E '\.cmake$|\.pc$|^/usr/include/|^/usr/lib/gcc/|\.so(\.[0-9.]+)?$|\.a$'
    for b in "${builds[@]}"; do
        ninja -C "$b" -t deps | sed -nE 's/^ +(\/.*)$/\1/p'
        ninja -C "$b" -t commands | tr ' ' '\n' | sed -nE 's/^(\/[^:;]+)$/\1/p; s/^(-l.+)$/\1/p'
    done
}

# "<file read>\t<name to look up>" for the file as read, its real path and its
# merged-/usr twin.
collect | sort -u | while read -r token; do
    path=$token
    if [[ $token == -l* ]]; then
        path=$(g++ -print-file-name="lib${token#-l}.so")
    fi
    case $path in
        /*) ;;
        *) continue ;;
    esac
    case $path in
        "$root"/* | /tmp/* | /proc/* | /sys/* | /dev/* | /run/* | /var/* | /root/* | /home/*) continue ;;
    esac
    [[ -f $path ]] || continue
    real=$(realpath "$path")
    for p in "$path" "$real"; do
        printf '%s\t%s\n' "$path" "$p"
        case $p in
            /usr/bin/* | /usr/sbin/* | /usr/lib/* | /usr/lib32/* | /usr/lib64/*) printf '%s\t%s\n' "$path" "${p#/usr}" ;;
            /bin/* | /sbin/* | /lib/* | /lib32/* | /lib64/*) printf '%s\t%s\n' "$path" "/usr$p" ;;
        esac
    done
done >"$work/read"

# Every installed package with what it depends on and what it provides.
dpkg-query -W -f='${Package}\t${Priority}\t${Essential}\t${Depends}, ${Pre-Depends}\t${Provides}\t${db:Status-Abbrev}\n' \
    >"$work/installed"
"$root"/scripts/deps.sh --list >"$work/listed"

# Owners of the files: the dpkg file lists, "path\tpackage".
awk '{ pkg = FILENAME; sub(/^.*\//, "", pkg); sub(/\.list$/, "", pkg); sub(/:.*$/, "", pkg); print $0 "\t" pkg }' \
    /var/lib/dpkg/info/*.list >"$work/owners"

awk -F'\t' -v listed="$work/listed" -v installed="$work/installed" -v owners="$work/owners" '
    function strip(name) { sub(/^ +/, "", name); sub(/ .*$/, "", name); sub(/:.*$/, "", name); return name }
    BEGIN {
        while ((getline line < installed) > 0) {
            split(line, f, "\t")
            if (f[6] !~ /^ii/) continue
            pkg = f[1]; present[pkg] = 1; deps[pkg] = f[4]
            if (f[2] == "required" || f[3] == "yes") base[pkg] = 1
            n = split(f[5], prov, ",")
            for (i = 1; i <= n; i++) { v = strip(prov[i]); if (v != "") providers[v] = providers[v] " " pkg }
        }
        while ((getline line < listed) > 0) {
            if (!(line in present)) { printf "check-deps: %s is listed but not installed (run scripts/deps.sh)\n", line; bad = 1 }
            queue[++qn] = line
        }
        for (p in base) queue[++qn] = p
        # Everything the listed and the base packages depend on, however deep; an
        # alternative or a virtual package counts through whatever installed package
        # satisfies it.
        for (qi = 1; qi <= qn; qi++) {
            p = queue[qi]
            if (p in allowed) continue
            allowed[p] = 1
            n = split(deps[p], d, /[,|]/)
            for (i = 1; i <= n; i++) {
                name = strip(d[i])
                if (name == "") continue
                if (name in present) queue[++qn] = name
                if (name in providers) {
                    m = split(providers[name], pv, " ")
                    for (j = 1; j <= m; j++) queue[++qn] = pv[j]
                }
            }
        }
        while ((getline line < owners) > 0) {
            split(line, f, "\t")
            if (!(f[1] in owner)) owner[f[1]] = f[2]
        }
    }
    {
        if ($1 in done) next
        if (!($2 in owner)) next
        done[$1] = 1
        pkg = owner[$2]
        if (!(pkg in allowed) && !(pkg in reported)) {
            reported[pkg] = 1
            printf "check-deps: scripts/deps.sh does not install %s (the build reads %s)\n", pkg, $1
            bad = 1
        }
        files++
    }
    END {
        if (bad) exit 1
        printf "check-deps: every one of the %d packaged files the build read comes from a package scripts/deps.sh installs\n", files
    }
' "$work/read"
