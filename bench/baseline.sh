#!/bin/sh
# The file work of one run of ellfoci, done with plain tools: the measure a
# run's wall time is compared with. Run in the folder that holds the
# exchange file, with the run's output bytes (kept outside the folder) as
# its argument:
#
#   baseline.sh OUTPUT
#
# A run reads the exchange file twice (the count and the scan), writes its
# output into a fresh work file, takes it to the disk, renames it over the
# exchange file and takes the folder's entries to the disk. dd moves the
# bytes with read and write, as a program does (cat and cp would let the
# kernel copy them), in the pieces a run uses: 64 KiB read, 256 KiB written;
# conv=excl makes the work file fresh, conv=fsync syncs it before dd ends.
set -eu
dd if=JWC_TEMP.TXT of=/dev/null bs=64K status=none
dd if=JWC_TEMP.TXT of=/dev/null bs=64K status=none
dd if="$1" of='JWC_TEMP.$$$' bs=256K conv=fsync,excl status=none
mv -f 'JWC_TEMP.$$$' JWC_TEMP.TXT
sync .
