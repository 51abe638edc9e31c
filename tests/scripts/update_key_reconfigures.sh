#!/usr/bin/env bash
# A new update key written over the configured key file reaches the build at the next
# `cmake --build`, without configuring by hand. Usage: update_key_reconfigures.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

new_key() {
  openssl ecparam -name prime256v1 -genkey -noout -out "$work/private.pem"
  openssl pkey -in "$work/private.pem" -pubout -out "$work/update.pub"
}
# The 64 bytes after the 27-byte head of the key's DER, as update_key.inc writes them.
expected_bytes() {
  openssl pkey -pubin -in "$work/update.pub" -outform DER | tail -c 64 | od -An -v -tx1 |
    tr -s ' \n' ' ' | sed -e 's/^ //' -e 's/ $//' -e 's/\([0-9a-f][0-9a-f]\)/0x\1,/g' -e 's/ //g'
}

new_key
cmake -S "$source_dir" -B "$work/tree" -G Ninja -DFRAMIX_MODULES=update \
  -DFRAMIX_UPDATE_KEY="$work/update.pub" >/dev/null
inc="$work/tree/generated/update_key.inc"
[ "$(tr -d '\n' <"$inc")" = "$(expected_bytes)" ] || { echo "first key not converted"; exit 1; }

new_key
cmake --build "$work/tree" --target build.ninja >/dev/null
if [ "$(tr -d '\n' <"$inc")" != "$(expected_bytes)" ]; then
  echo "the build kept the key that was replaced"
  exit 1
fi
echo "the new key was taken"
