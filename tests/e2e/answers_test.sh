#!/usr/bin/env bash
# End-to-end test of the answers a user can trust, on the real program under
# Xvfb driven with xdotool (drive_program.sh): Enter and the number pad, the
# hold on a far-off entry, and the question closing asks when samples could
# not be saved, with each of its answers and a second quit request.
#
#   answers_test.sh PROGRAM DATA_DIR
set -euo pipefail

program=$(realpath "$1")
data_dir=$(realpath "$2")
scale=1
export SDL_VIDEO_X11_SCALING_FACTOR=$scale

# shellcheck source=drive_program.sh
source "$(dirname "$0")/drive_program.sh"
open_session 640x760

# SDL's save-file dialog: the zenity stand-in, answering with the file named
# in $work/dialog_answer.
answer_dialogs_with_zenity

gold_line='66a1b2c30d4e6071 6100 2 Gold'  # 3050 a rock
still_running() { kill -0 "$app_pid" 2>/dev/null; }
ended() { ! still_running; }
wait_for_exit() {
  wait_for 5 ended || fail "$1 did not end the program"
  local status=0
  wait "$app_pid" || status=$?
  [ "$status" -eq 0 ] || fail "exit status $status after $1"
}

# 1. The number pad types only with Num Lock on; Enter, with no field being
# edited, records the result shown, the number pad's Enter too.
# xdotool reaches a key's Num Lock level by toggling Num Lock around it, so
# the pad's keys go by their other names (KP_Next is its 3, KP_Insert its 0)
# and the test sets Num Lock itself, as a user does. Xvfb starts with it off.
pad_3050=(KP_Next KP_Insert KP_Begin KP_Insert)
printf '%s\n' "$gold_line" >"$sample_file"
start_app
keys "${pad_3050[@]}"
sleep 0.5
logged "Likely 1x Gold" && fail "the number pad typed with Num Lock off"
keys Num_Lock "${pad_3050[@]}"
expect_log "Likely 1x Gold (error 0%)"
keys KP_Enter
wait_for 5 grep -E -q '^[0-9a-f]+ 3050 1 Gold$' "$sample_file" || fail "the number pad's Enter did not record"
keys Num_Lock 9 1 5 0
expect_log "Likely 3x Gold (error 0%)"
keys Return
wait_for 5 grep -E -q '^[0-9a-f]+ 9150 3 Gold$' "$sample_file" || fail "Enter did not record"

# 2. An entry far off its material's value per rock is held once: 4600 as 2
# rocks of Gold is 24.6 % off. Enter in the material field holds it, Enter
# again (the field left) records it.
keys 4 6 0 0
expect_log "Likely 2x Unknown (error 0.2%)"
click "$material_x" "$fields_y"
keys G o l d Return
expect_log "Material chosen: Gold"
sleep 0.5
grep -q ' 4600 ' "$sample_file" && fail "the far-off entry was recorded without a question"
[ -z "${E2E_SHOTS:-}" ] || import -window root "$E2E_SHOTS/far_off_hold.png"
keys Return
wait_for 5 grep -E -q '^[0-9a-f]+ 4600 2 Gold$' "$sample_file" || fail "the held entry was not recorded when asked again"
stop_app_with_close_button

# 3. With a read-only sample file, a recorded sample is not saved: the cross
# asks first, and each answer does what it says. The answers sit at the
# bottom of the question, whose bottom lies two thirds of the way down.
question_bottom=$((height * 2 / 3 - pad))
answer_y() { echo $((question_bottom - $1 * (frame + gap_y) - frame / 2)); }  # 0: the last answer
close_without_y=$(answer_y 0) save_to_file_y=$(answer_y 1) try_again_y=$(answer_y 2)
# Starts on a read-only file of one Gold sample, records 9150 as 3 rocks of
# Gold and asks to close; the question keeps the program running.
record_unsaved_and_close() {
  chmod 644 "$sample_file"
  printf '%s\n' "$gold_line" >"$sample_file"
  chmod 444 "$sample_file"
  start_app
  keys 9 1 5 0 Return
  wait_for 5 bash -c "[ \$(grep -c 'Added new sample: ' '$log') -eq 2 ]" || fail "the sample was not recorded"
  click "$close_x" "$close_y"
  sleep 0.5
  still_running || fail "the cross closed the program with a sample not saved"
  [ -z "${E2E_SHOTS:-}" ] || import -window root "$E2E_SHOTS/closing_question.png"
}

record_unsaved_and_close
click $((width / 2)) "$close_without_y"
wait_for_exit "Close without them"
[ "$(lines_in_store)" -eq 1 ] || fail "the file changed although it is read-only"

record_unsaved_and_close
chmod 644 "$sample_file"
click $((width / 2)) "$try_again_y"
wait_for_exit "Try again"
grep -E -q '^[0-9a-f]+ 9150 3 Gold$' "$sample_file" || fail "Try again did not save the sample"

record_unsaved_and_close
echo "$work/kept.txt" >"$work/dialog_answer"
click $((width / 2)) "$save_to_file_y"
wait_for_exit "Save them to a file..."
grep -E -q '^[0-9a-f]+ 9150 3 Gold$' "$work/kept.txt" || fail "the sample was not saved to the file chosen"
[ "$(wc -l <"$work/kept.txt")" -eq 1 ] || fail "the file chosen holds more than the sample not saved"

# A second quit request while the question shows (SIGTERM, as a desktop
# logging out sends) closes.
record_unsaved_and_close
kill -TERM "$app_pid"
wait_for_exit "a second quit request"
chmod 644 "$sample_file"

echo "answers: 3 scenarios passed"
