#!/bin/sh
# The launcher entry and the AppStream metainfo as desktops and software centres
# read them: each checker, at its strictest, must have nothing to say.
#   validate.sh desktop FILE.desktop
#   validate.sh metainfo FILE.metainfo.xml
#   validate.sh tree ROOT   (an installed tree: the metainfo with its launcher entry and icons)
kind=$1 file=$2
case $kind in
desktop)
  out=$(desktop-file-validate "$file" 2>&1) || { echo "$out"; exit 1; }
  [ -z "$out" ] || { echo "$out"; exit 1; }
  ;;
metainfo | tree)
  command=validate
  [ "$kind" = tree ] && command=validate-tree
  out=$(appstreamcli $command --pedantic --explain --no-net "$file" 2>&1) || { echo "$out"; exit 1; }
  # Success says so on its own; any remark (pedantic ones too) starts a line with its letter.
  if echo "$out" | grep -q -e '^[EWIP]: ' -e 'successful:'; then
    echo "$out"
    exit 1
  fi
  ;;
*)
  echo "usage: validate.sh desktop|metainfo|tree FILE" >&2
  exit 2
  ;;
esac
echo "$file: nothing to say"
