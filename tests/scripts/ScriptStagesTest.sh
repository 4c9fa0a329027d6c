#!/usr/bin/env bash
# scripts/test and scripts/play run against stand-ins for cmake, ctest, xvfb-run and nproc: every
# stage of the test script runs whichever fails, the failures are listed at the end and make it
# fail, and the build's job count follows CMAKE_BUILD_PARALLEL_LEVEL.
# Usage: ScriptStagesTest.sh SOURCE_DIR
set -uo pipefail
src="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
errors=0

fail() {
  echo "FAIL [$case_name]: $*"
  errors=$((errors + 1))
}

# A copy of the project's scripts in a root of their own, and the stand-ins on PATH. Each
# stand-in writes its call to calls.log and fails when the call matches $FAIL_WHEN (an
# extended regex over "program args...").
mkdir -p "$work/root/scripts" "$work/bin"
cp "$src/scripts/test" "$src/scripts/play" "$work/root/scripts/"
cat >"$work/root/scripts/setup" <<'EOF'
#!/usr/bin/env bash
echo "setup" >>"$CALLS"
[[ "setup" =~ ${FAIL_WHEN:-^$} ]] && exit 1
exit 0
EOF
cat >"$work/bin/standin" <<'EOF'
#!/usr/bin/env bash
call="$(basename "$0") $*"
echo "$call" >>"$CALLS"
if [[ -n "${FAIL_WHEN:-}" && "$call" =~ $FAIL_WHEN ]]; then
  case "$(basename "$0")" in
    ctest) printf 'The following tests FAILED:\n\t 7 - StandIn.Broken (Failed)\nErrors while running CTest\n' ;;
    cmake) echo "FAILED: standin/broken.o" ;;
  esac
  exit 2
fi
# Configuring makes the build folder; a build leaves what the scripts run afterwards.
if [ "$(basename "$0")" = cmake ] && [ "$1" = -S ]; then mkdir -p "$4"; fi
if [ "$(basename "$0")" = cmake ] && [ "$1" = --build ]; then
  mkdir -p "$2/tests" "$2/data"
  printf '#!/usr/bin/env bash\necho "test_foundation $*" >>"$CALLS"\n' >"$2/tests/test_foundation"
  printf '#!/usr/bin/env bash\necho "lunoverte" >>"$CALLS"\n' >"$2/lunoverte"
  chmod +x "$2/tests/test_foundation" "$2/lunoverte"
fi
exit 0
EOF
chmod +x "$work/root/scripts/setup" "$work/bin/standin"
for tool in cmake ctest; do ln -s standin "$work/bin/$tool"; done
# xvfb-run runs what it is given, as the real one does.
cat >"$work/bin/xvfb-run" <<'EOF'
#!/usr/bin/env bash
echo "xvfb-run" >>"$CALLS"
while [ "$#" -gt 0 ] && [ "${1:0:1}" = - ]; do
  [ "$1" = -s ] && shift
  shift
done
exec "$@"
EOF
printf '#!/usr/bin/env bash\necho 7\n' >"$work/bin/nproc"
chmod +x "$work/bin/xvfb-run" "$work/bin/nproc"

# run SCRIPT [VAR=VALUE...]: runs the script with the stand-ins; sets rc, out and calls.
run() {
  local script="$1"
  shift
  rm -rf "$work/root/build"
  : >"$work/calls.log"
  out="$(env -u CMAKE_BUILD_PARALLEL_LEVEL -u CTEST_PARALLEL_LEVEL -u FAIL_WHEN \
    PATH="$work/bin:$PATH" CALLS="$work/calls.log" "$@" bash "$work/root/scripts/$script" 2>&1)"
  rc=$?
  calls="$(cat "$work/calls.log")"
}

has_call() { grep -Eq -- "$1" <<<"$calls" || fail "no call matching '$1' in:"$'\n'"$calls"; }
no_call() { ! grep -Eq -- "$1" <<<"$calls" || fail "a call matching '$1' in:"$'\n'"$calls"; }
says() { grep -Fq -- "$1" <<<"$out" || fail "the output lacks '$1':"$'\n'"$out"; }

# Every stage that a run has when nothing fails.
every_stage=(
  '^setup$'
  '^cmake -S .* -B .*/build/test '
  '^cmake --build .*/build/test '
  '^ctest -R \^XDisplay'
  '^ctest -j '
  '^cmake -S .* -B .*/build/test-pool '
  '^cmake --build .*/build/test-pool .*--target test_foundation'
  '^test_foundation --gtest_brief=1'
)

# name | what fails | exit code | lines the summary shows | calls that must not be made
# (lists separated by tabs)
cases=(
  "nothing fails|||every stage passed|"
  "setup fails|^setup$|1|- setup (exit code 1)|"
  "the X display tests fail|^ctest -R|1|- X display tests (exit code 2)	7 - StandIn.Broken|"
  "the main tests fail|^ctest -j|1|- tests (exit code 2)	7 - StandIn.Broken|"
  "the build fails|^cmake --build .*/build/test -j|1|- build (exit code 2)	FAILED: standin/broken.o|"
  "the configure step fails|^cmake -S .*/build/test -G|1|- build (not run: configure failed)	- tests (not run: configure failed)|^cmake --build .*/build/test 	^ctest"
  "the memory pool build fails|--target test_foundation|1|- memory pool build (exit code 2)	- memory pool tests (not run: its configure or build failed)|^test_foundation"
  "two stages fail|^ctest|1|2 stage(s) failed	- X display tests (exit code 2)	- tests (exit code 2)|"
)
for c in "${cases[@]}"; do
  IFS='|' read -r case_name failing code summary absent <<<"$c"
  extra=()
  [ -z "$failing" ] || extra=(FAIL_WHEN="$failing")
  run test "${extra[@]}"
  [ "$rc" = "${code:-0}" ] || fail "exit code $rc, expected ${code:-0}"$'\n'"$out"
  IFS=$'\t' read -r -a skipped <<<"$absent"
  for stage in "${every_stage[@]}"; do
    made=1
    for s in "${skipped[@]}"; do [[ "$stage" != "$s"* ]] || made=0; done
    [ "$made" = 0 ] || has_call "$stage"
  done
  for s in "${skipped[@]}"; do no_call "$s"; done
  IFS=$'\t' read -r -a lines <<<"$summary"
  for line in "${lines[@]}"; do says "$line"; done
done

# Job counts: the build's from CMAKE_BUILD_PARALLEL_LEVEL, the tests' from CTEST_PARALLEL_LEVEL,
# each else the processor count.
case_name="job counts"
run test
has_call '^cmake --build .*/build/test -j 7 '
has_call '^ctest -j 7 '
run test CMAKE_BUILD_PARALLEL_LEVEL=3 CTEST_PARALLEL_LEVEL=2
has_call '^cmake --build .*/build/test -j 3 '
has_call '^cmake --build .*/build/test-pool -j 3 '
has_call '^ctest -j 2 '
run play
[ "$rc" = 0 ] || fail "play: exit code $rc"$'\n'"$out"
has_call '^cmake --build .*/build/release -j 7 .*lunoverte'
has_call '^lunoverte$'
run play CMAKE_BUILD_PARALLEL_LEVEL=5
has_call '^cmake --build .*/build/release -j 5 .*lunoverte'

if [ "$errors" -ne 0 ]; then
  echo "$errors check(s) failed"
  exit 1
fi
echo "every case passed"
