# Sourced by the build and test scripts: `stage NAME COMMAND...` runs the command and prints
# "stage NAME: wall W s, cpu U s user + S s system" (the command and all its children), so that
# every CI log carries the figures the time budget is kept by (docs/DEVELOPERS.md).

# The processor seconds, user and system, of the children this shell has waited for, from the
# output of `times` in a file. `times` itself must run in this shell: in a command substitution
# it would report the subshell's children.
_stage_cpu() {
    awk 'NR == 2 {
        for (i = 1; i <= 2; i++) { split($i, ms, "m"); sub("s", "", ms[2]); t[i] = ms[1] * 60 + ms[2] }
        printf "%.2f %.2f\n", t[1], t[2] }' "$1"
}

stage() {
    local name=$1
    shift
    local tmp start before after status=0
    tmp=$(mktemp)
    start=$(date +%s.%N)
    times >"$tmp"
    before=$(_stage_cpu "$tmp")
    "$@" || status=$?
    times >"$tmp"
    after=$(_stage_cpu "$tmp")
    rm -f "$tmp"
    echo "$name $start $(date +%s.%N) $before $after" | awk '{
        printf "stage %s: wall %.0f s, cpu %.0f s user + %.0f s system\n", $1, $3 - $2, $6 - $4, $7 - $5 }'
    return "$status"
}
