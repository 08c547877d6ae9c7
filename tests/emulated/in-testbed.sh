#!/bin/sh
# Runs a program under umockdev-wrapper, so that it sees the emulated USB devices of the testbed
# it makes. A sanitizer build must accept umockdev's preloaded library ahead of its runtime.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
export ASAN_OPTIONS
exec umockdev-wrapper "$@"
