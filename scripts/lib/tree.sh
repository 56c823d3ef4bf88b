# SPDX-FileCopyrightText: 2026 The Veltarin developers
#
# SPDX-License-Identifier: MIT

# copy_tree SOURCE DEST [TAR OPTIONS...]: copies the source tree as a package
# build takes it into the folder DEST: the files git knows of or would take
# (ignored ones left out), or the whole tree without its build folders where
# there is no git. The options go to the tar that unpacks (-m: the files
# dated now).
copy_tree() {
    local source=$1 dest=$2
    shift 2
    if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        (cd "$source" && git ls-files -z --cached --others --exclude-standard \
            | while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done \
            | tar --null -T - -cf -) | tar -xf - "$@" -C "$dest"
    else
        tar -C "$source" --exclude='./build' --exclude='./build-*' --exclude='./obj-*' -cf - . \
            | tar -xf - "$@" -C "$dest"
    fi
}
