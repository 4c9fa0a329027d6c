#!/usr/bin/env bash
# scripts/test and scripts/play run against stand-ins for cmake, ctest, xvfb-run and nproc: every
# stage of the test script runs whichever fails, the failures (and a stage left out for want of
# xvfb-run) are listed in the summary at the end and make it fail, and the build's job count
# follows CMAKE_BUILD_PARALLEL_LEVEL.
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
# extended regex over "program args..."). xvfb-run's stand-in has a folder of its own, so that
# a case can leave it off PATH.
mkdir -p "$work/root/scripts" "$work/bin" "$work/xvfb"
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
cat >"$work/xvfb/xvfb-run" <<'EOF'
#!/usr/bin/env bash
echo "xvfb-run" >>"$CALLS"
while [ "$#" -gt 0 ] && [ "${1:0:1}" = - ]; do
  [ "$1" = -s ] && shift
  shift
done
exec "$@"
EOF
printf '#!/usr/bin/env bash\necho 7\n' >"$work/bin/nproc"
chmod +x "$work/xvfb/xvfb-run" "$work/bin/nproc"
# The system's PATH without xvfb-run, for a machine that lacks it: a folder that holds one is
# replaced by links to all else it holds.
without_xvfb="PATH=$work/bin"
IFS=: read -r -a path_dirs <<<"$PATH"
for i in "${!path_dirs[@]}"; do
  dir="${path_dirs[$i]}"
  if [ -e "$dir/xvfb-run" ]; then
    mkdir -p "$work/no-xvfb/$i"
    ln -s "$dir"/* "$work/no-xvfb/$i/"
    rm "$work/no-xvfb/$i/xvfb-run"
    dir="$work/no-xvfb/$i"
  fi
  without_xvfb+=":$dir"
done

# run SCRIPT [VAR=VALUE...]: runs the script with the stand-ins; sets rc, out, summary and calls.
# The summary is what follows the last stage: from the last "=== every stage passed" or
# "=== N stage(s) failed:" on. A stage's own output is copied into the same text, so a check
# of what the summary names looks there alone.
run() {
  local script="$1"
  shift
  rm -rf "$work/root/build"
  : >"$work/calls.log"
  out="$(env -u CMAKE_BUILD_PARALLEL_LEVEL -u CTEST_PARALLEL_LEVEL -u FAIL_WHEN \
    PATH="$work/bin:$work/xvfb:$PATH" CALLS="$work/calls.log" "$@" bash "$work/root/scripts/$script" 2>&1)"
  rc=$?
  summary="$(awk '/^=== (every stage passed|[0-9]+ stage\(s\) failed:)$/ { text = ""; on = 1 }
                  on { text = text $0 "\n" } END { printf "%s", text }' <<<"$out")"
  calls="$(cat "$work/calls.log")"
}

has_call() { grep -Eq -- "$1" <<<"$calls" || fail "no call matching '$1' in:"$'\n'"$calls"; }
no_call() { ! grep -Eq -- "$1" <<<"$calls" || fail "a call matching '$1' in:"$'\n'"$calls"; }
summary_says() { grep -Fq -- "$1" <<<"$summary" || fail "the summary lacks '$1':"$'\n'"$summary"$'\n'"(whole output:)"$'\n'"$out"; }
summary_omits() { ! grep -Fq -- "$1" <<<"$summary" || fail "the summary says '$1':"$'\n'"$summary"; }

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

# name | what fails | exit code | lines the summary shows | calls that must not be made |
# settings for the run (lists separated by tabs)
cases=(
  "nothing fails|||every stage passed|"
  "setup fails|^setup$|1|- setup (exit code 1)|"
  "the X display tests fail|^ctest -R|1|- X display tests (exit code 2)	7 - StandIn.Broken|"
  "the main tests fail|^ctest -j|1|- tests (exit code 2)	7 - StandIn.Broken|"
  "the build fails|^cmake --build .*/build/test -j|1|- build (exit code 2)	FAILED: standin/broken.o|"
  "the configure step fails|^cmake -S .*/build/test -G|1|- build (not run: configure failed)	- tests (not run: configure failed)|^cmake --build .*/build/test 	^ctest"
  "the memory pool build fails|--target test_foundation|1|- memory pool build (exit code 2)	- memory pool tests (not run: its configure or build failed)|^test_foundation"
  "two stages fail|^ctest|1|2 stage(s) failed	- X display tests (exit code 2)	- tests (exit code 2)|"
  "xvfb-run is missing||1|1 stage(s) failed	- X display tests (not run: xvfb-run is missing)|^ctest -R	^xvfb-run|$without_xvfb"
)
for c in "${cases[@]}"; do
  IFS='|' read -r case_name failing code lines_shown absent settings <<<"$c"
  IFS=$'\t' read -r -a extra <<<"$settings"
  [ -z "$failing" ] || extra+=(FAIL_WHEN="$failing")
  run test "${extra[@]}"
  [ "$rc" = "${code:-0}" ] || fail "exit code $rc, expected ${code:-0}"$'\n'"$out"
  # A run that failed or left a stage out never ends as if all had passed, nor one that passed
  # as if something had failed.
  if [ "$rc" = 0 ]; then summary_omits "failed"; else summary_omits "every stage passed"; fi
  IFS=$'\t' read -r -a skipped <<<"$absent"
  for stage in "${every_stage[@]}"; do
    made=1
    for s in "${skipped[@]}"; do [[ "$stage" != "$s"* ]] || made=0; done
    [ "$made" = 0 ] || has_call "$stage"
  done
  for s in "${skipped[@]}"; do no_call "$s"; done
  IFS=$'\t' read -r -a lines <<<"$lines_shown"
  for line in "${lines[@]}"; do summary_says "$line"; done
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
