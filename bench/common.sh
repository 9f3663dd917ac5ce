# Shared by the whole-process benchmark scripts (sourced, not run).

# timed OUT CMD...: runs CMD with its output in OUT; sets WALL (seconds), PEAK_MB and RC.
timed() {
    local out=$1
    shift
    RC=0
    /usr/bin/time -f "%e %M" -o "$out.time" "$@" > "$out" 2>&1 || RC=$?
    local kb
    read -r WALL kb < <(tail -n 1 "$out.time")  # a failed command adds a line before the figures
    PEAK_MB=$((kb / 1024))
}

# median NUMBER...
median() {
    printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'
}

machine_load() { cut -d' ' -f1-3 /proc/loadavg; }
