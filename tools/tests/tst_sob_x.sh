#!/usr/bin/env bash
# tools/sob_x.sh on a loaded machine: a display or a window manager slow to
# come up is waited for, and one whose start fails is started again; the
# program then runs with the manager on the screen. Each case puts a
# stand-in for Xvfb or openbox first on PATH, which delays or fails the real
# one.
set -u
sob_x="$(cd "$(dirname "$0")/.." && pwd)/sob_x.sh"
for p in Xvfb openbox xprop; do
  command -v "$p" >/dev/null 2>&1 || { echo "SKIP: $p is not installed"; exit 77; }
done
real_xvfb=$(command -v Xvfb)
real_openbox=$(command -v openbox)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# case name | program stood in for | what the stand-in does before the real one
casos=(
  "openbox slow to take the screen|openbox|sleep 45"
  "openbox failing at its first start|openbox|[ -e \"\$marca\" ] || { : >\"\$marca\"; exit 1; }"
  "Xvfb failing at its first start|Xvfb|[ -e \"\$marca\" ] || { : >\"\$marca\"; exit 1; }"
)
falhas=0
for caso in "${casos[@]}"; do
  IFS='|' read -r nome programa antes <<<"$caso"
  bin="$tmp/$nome/bin"
  mkdir -p "$bin"
  real=$real_openbox
  [ "$programa" = Xvfb ] && real=$real_xvfb
  cat >"$bin/$programa" <<EOS
#!/usr/bin/env bash
marca="$tmp/$nome/marca"
$antes
exec "$real" "\$@"
EOS
  chmod +x "$bin/$programa"
  if PATH="$bin:$PATH" timeout 300 bash "$sob_x" 640x480 \
      sh -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" >"$tmp/saida" 2>&1; then
    echo "PASS: $nome"
  else
    echo "FAIL: $nome"
    cat "$tmp/saida"
    falhas=$((falhas + 1))
  fi
done
exit $((falhas > 0))
