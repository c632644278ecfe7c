#!/usr/bin/env bash
# The room save reader's fuzzer: tools/fuzz-nrbf.sh SECONDS [JOBS] is tools/fuzz.sh nrbf SECONDS [JOBS].
exec "$(dirname "$0")/fuzz.sh" nrbf "$@"
