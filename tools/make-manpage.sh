#!/bin/sh
# Makes the manual page cometeph(1) from the program's own help, so that the
# page lists every command and option the program has without being edited:
#   make-manpage.sh PROGRAM INCLUDE OUTPUT
# help2man turns `PROGRAM --help` into the page's synopsis, description and
# options; the commands, as `PROGRAM --help` lists them, each get a section
# made from `PROGRAM COMMAND --help`; INCLUDE adds the hand-written sections
# (exit status, files, environment, examples).
set -eu
program=$1 include=$2 output=$3

commands=$(mktemp)
trap 'rm -f "$commands" "$output.new" "$output.sed"' EXIT

# The commands: the first word of each line of the help's "Subcommands:" list.
names=$("$program" --help | awk '
    /^Subcommands:/ { inside = 1; next }
    inside && /^  [a-z]/ { print $1; next }
    inside { exit }')
[ -n "$names" ] || { echo "make-manpage.sh: $program --help lists no commands" >&2; exit 1; }

{
    echo '[COMMANDS]'
    for name in $names; do
        "$program" "$name" --help | awk -v command="$name" '
            # Text as roff shows it as it stands: backslashes, hyphens (so
            # that options can be searched and copied), and a full stop or
            # apostrophe that would begin a request.
            function roff(text) {
                gsub(/\\/, "\\e", text)
                gsub(/-/, "\\-", text)
                sub(/^[.\047]/, "\\\\\\&&", text)
                return text
            }
            # An option as the help names it: "--elements FILE REQUIRED",
            # "-h,--help", a positional "FILE TEXT REQUIRED".
            function term(words,    n, w, i, out) {
                n = split(words, w, " ")
                out = ""
                for (i = 1; i <= n; i++) {
                    if (w[i] == "REQUIRED") out = out " (required)"
                    else if (w[i] ~ /^-/ || i == 1) out = out (i > 1 ? " " : "") "\\fB" roff(w[i]) "\\fR"
                    else out = out " \\fI" roff(w[i]) "\\fR"
                }
                return out
            }
            NR == 1 { printf ".SS \"cometeph %s\"\n%s\n", command, roff($0); next }
            /^Usage: / { sub(/^Usage: /, ""); printf ".PP\n\\fBUsage:\\fR %s\n", roff($0); next }
            /^(Options|Positionals|Subcommands):$/ { printf ".PP\n%s\n", roff($0); state = "list"; next }
            /^Examples:$/ { printf ".PP\nExamples:\n.IP\n.nf\n"; state = "examples"; next }
            /^$/ { if (state == "examples") printf ".fi\n"; state = ""; next }
            state == "examples" { print roff($0); next }
            state == "list" && /^  [^ ]/ {
                line = substr($0, 3)
                gap = match(line, /   */)
                if (gap) printf ".TP\n%s\n%s\n", term(substr(line, 1, gap - 1)), roff(substr(line, gap + RLENGTH))
                else printf ".TP\n%s\n", term(line)
                next
            }
            # A description the help put on lines of its own, under a long name.
            state == "list" { sub(/^ +/, ""); print roff($0); next }
            { if (state != "text") printf ".PP\n"; state = "text"; print roff($0) }
            END { if (state == "examples") printf ".fi\n" }'
    done
} > "$commands"

help2man --no-info \
    --name "comet ephemerides for the amateur observer" \
    --include "$include" --include "$commands" \
    --output "$output.new" "$program"
# help2man reads "-h,--help" (no blank after the comma) as one short option.
sed 's/^\\fB\\-h\\fR,\\-\\-help$/\\fB\\-h\\fR, \\fB\\-\\-help\\fR/' "$output.new" > "$output.sed"
mv "$output.sed" "$output"
