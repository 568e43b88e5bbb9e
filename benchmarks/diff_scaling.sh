#!/bin/bash
# How `gx114 diff` grows with the size of the tables: two configurations whose every rule-table
# document holds 1/8, 1/4, 1/2 and all of its row limit (benchmarks/full_configuration.cpp), the
# second with every KNX and Modbus TCP mnemonic changed (no equal row to pair first). Prints the
# instructions of the whole diff process (callgrind), those of `gx114 check` of the same
# configuration, their ratio, the peak memory of the diff and cost(2n)/cost(n); then the peak
# memory and instructions of a diff of two versions of one KNX document of about 60 MB (its rows
# repeated beyond the table, every mnemonic changed in the second).
# Usage: benchmarks/diff_scaling.sh [BUILD_BIN_DIR]   (default build/bin)
set -eu
bin=$(cd "${1:-build/bin}" && pwd)
out=$(mktemp -d); trap 'rm -rf "$out"' EXIT
count() { valgrind --tool=callgrind --callgrind-out-file="$out/cg" "$@" >/dev/null 2>&1 || true
          sed -n 's/^summary: //p' "$out/cg"; rm -f "$out/cg"; }
peak() { /usr/bin/time -v "$@" 2>&1 >/dev/null | sed -n 's/.*Maximum resident set size (kbytes): //p'; }
printf '%-6s %14s %14s %8s %10s\n' frac diff check ratio peak_kB
prev=""
for f in 1/8 1/4 1/2 1/1; do
    a="$out/a"; b="$out/b"; rm -rf "$a" "$b"
    "$bin/full_configuration" "$a" "${f%/*}" "${f#*/}" >/dev/null
    cp -r "$a" "$b"
    sed -i 's/Mnemonic="\([^"]*\)"/Mnemonic="\1x"/g' "$b/KNX_SetAccess.xml" "$b/ModbusTCPM_SetAccess.xml"
    d=$(count "$bin/gx114" diff "$a" "$b"); c=$(count "$bin/gx114" check "$b")
    m=$(peak "$bin/gx114" diff "$a" "$b")
    r=""; [ -n "$prev" ] && r=" (x$(echo "scale=2; $d / $prev" | bc))"
    printf '%-6s %14d %14d %8s %10s%s\n' "$f" "$d" "$c" "$(echo "scale=2; $d / $c" | bc)" "$m" "$r"
    prev=$d
done
# Two 64 MB versions of one document: the KNX rows repeated beyond the table (kept rows),
# every mnemonic changed in the new one.
"$bin/full_configuration" "$out/big" 1 1 >/dev/null
src="$out/big/KNX_SetAccess.xml"
python3 - "$src" "$out/old_KNX_SetAccess.xml" "$out/new_KNX_SetAccess.xml" <<'PY'
import sys,re
s=open(sys.argv[1]).read()
head,rest=s.split('<row',1); body='<row'+rest
i=body.rfind('</KNX_in_Write>') 
rows=re.findall(r'<row [^>]*/>', body)
tail=s[s.find('</KNX_in_Write>'):]
target=60*1024*1024
out=[head]; size=len(head)+len(tail); k=0
while True:
    r=rows[k%len(rows)]; 
    if size+len(r)>target: break
    out.append(r); size+=len(r); k+=1
out.append(tail); t=''.join(out)
open(sys.argv[2],'w').write(t)
open(sys.argv[3],'w').write(re.sub(r'Mnemonic="([^"]*)"', r'Mnemonic="\1x"', t))
PY
ls -la "$out/old_KNX_SetAccess.xml" "$out/new_KNX_SetAccess.xml" | awk '{print $5, $9}'
echo "two 64 MB KNX documents: peak kB $(peak "$bin/gx114" diff "$out/old_KNX_SetAccess.xml" "$out/new_KNX_SetAccess.xml"), instructions $(count "$bin/gx114" diff "$out/old_KNX_SetAccess.xml" "$out/new_KNX_SetAccess.xml")"
