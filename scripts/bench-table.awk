# Prints the benchmark table of scripts/bench.sh from bench/targets.txt and
# the programs' JSON results (results=<folder>, only="<program> ...").
#
# A row of targets.txt: program, our case, the baseline case or "-", the
# target, then a description. A case is a benchmark name as the program prints
# it, optionally followed by "@field" (cpu_time when none: real_time or one of
# the case's counters). The figure is the median of the repetitions. With a
# baseline, the target bounds ours / baseline ("<=1.5"); without one, it bounds
# our figure itself ("<=0.1", ">=1000000").

function load(program,    file, line, name, key, value, n) {
    if (program in loaded)
        return
    loaded[program] = 1
    file = results "/" program ".json"
    name = ""
    while ((getline line < file) > 0) {
        if (line ~ /^ *"name": /) {
            name = line
            sub(/^ *"name": "/, "", name)
            sub(/",?$/, "", name)
            # The median aggregate stands for the case; a program run without
            # repetitions reports the case itself.
            sub(/_median$/, "", name)
            skip = 0
            if (line ~ /_(mean|stddev|cv)",?$/)
                skip = 1
            continue
        }
        # A case that stopped with an error has no figure, whatever its
        # timers say.
        if (name != "" && line ~ /^ *"error_occurred": true/) {
            key = name
            sub(/_(mean|median|stddev|cv)$/, "", key)
            failedCase[program SUBSEP key] = 1
            continue
        }
        if (name != "" && !skip && line ~ /^ *"time_unit": "/) {
            value = line
            sub(/^ *"time_unit": "/, "", value)
            sub(/",?$/, "", value)
            unit[program SUBSEP name] = value
            continue
        }
        if (name == "" || skip || line !~ /^ *"[A-Za-z_0-9]+": -?[0-9.eE+-]+,?$/)
            continue
        key = line
        sub(/^ *"/, "", key)
        sub(/".*$/, "", key)
        value = line
        sub(/^[^:]*: /, "", value)
        sub(/,$/, "", value)
        figure[program SUBSEP name SUBSEP key] = value + 0
        have[program SUBSEP name SUBSEP key] = 1
    }
    close(file)
}

# The figure of a case, or "none"; unitOf[] gets its time unit, if it is a time.
function lookup(program, spec,    name, field, at) {
    name = spec
    field = "cpu_time"
    at = index(spec, "@")
    if (at > 0) {
        name = substr(spec, 1, at - 1)
        field = substr(spec, at + 1)
    }
    lastUnit = ""
    if (field == "cpu_time" || field == "real_time")
        lastUnit = unit[program SUBSEP name]
    if ((program SUBSEP name) in failedCase)
        return "error"
    if (!((program SUBSEP name SUBSEP field) in have))
        return "none"
    return figure[program SUBSEP name SUBSEP field]
}

function shown(value, suffix) {
    if (value == "none")
        return "-"
    if (value >= 1e6 || (value < 0.01 && value != 0))
        return sprintf("%.3g", value) suffix
    return sprintf("%.2f", value) suffix
}

function meets(value, target,    bound) {
    bound = substr(target, 3) + 0
    if (substr(target, 1, 2) == "<=")
        return value <= bound
    if (substr(target, 1, 2) == ">=")
        return value >= bound
    return -1
}

BEGIN {
    n = split(only, list, " ")
    for (i = 1; i <= n; i++)
        wanted[list[i]] = 1
    format = "%-22s %-64s %14s %14s %8s %8s  %s\n"
    printf format, "program", "case", "ours", "baseline", "ratio", "target", "result"
    met = 0
    missed = 0
}

/^#/ || NF < 4 { next }

{
    program = $1
    if (!(program in wanted))
        next
    load(program)
    ours = lookup(program, $2)
    oursUnit = (lastUnit == "") ? "" : " " lastUnit
    base = ""
    baseUnit = ""
    if ($3 != "") {
        base = ($3 == "-") ? "" : lookup(program, $3)
        baseUnit = (lastUnit == "") ? "" : " " lastUnit
    }
    target = $4
    ratio = ""
    result = ""
    if (ours == "error" || base == "error") {
        result = "error"
        ours = (ours == "error") ? "none" : ours
        base = (base == "error") ? "none" : base
    } else if (ours == "none" || base == "none") {
        result = "no figure"
    } else if (base != "") {
        ratio = (base != 0) ? ours / base : 0
        value = ratio
    } else {
        value = ours
    }
    if (result == "") {
        if (target == "-")
            result = "report only"
        else
            result = meets(value, target) ? "met" : "MISSED"
    }
    if (result == "met") met++
    if (result == "MISSED" || result == "no figure" || result == "error") missed++
    printf format, program, $2, shown(ours, oursUnit), (base == "") ? "-" : shown(base, baseUnit),
           (ratio == "") ? "-" : sprintf("%.2fx", ratio), target, result
}

END {
    printf "\n%d targets met, %d missed, failed or without a figure\n", met, missed
}
