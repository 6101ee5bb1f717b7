#!/usr/bin/env python3
"""Writes the manual pages of zestra and zestra-cli and the bash completion of
zestra-cli from zestra-cli's command table (`zestra-cli help --json`), so that
they always describe the commands the program has.

    manpages.py TABLE.json VERSION OUTDIR [ZESTRA_HELP.txt]

ZESTRA_HELP.txt is the output of `zestra --help`; without it no zestra.1 is
written (a build without windows has no zestra)."""

import json
import os
import sys


def roff(text):
    """Text safe for roff: backslashes, leading dots and quotes, dashes."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    lines = []
    for line in text.split("\n"):
        if line.startswith((".", "'")):
            line = "\\&" + line
        lines.append(line)
    return "\n".join(lines)


def header(name, version, summary):
    return (f'.TH {name.upper()} 1 "" "Saporia Zestra {version}" "User Commands"\n'
            f".SH NAME\n{roff(name)} \\- {roff(summary)}\n")


def cli_page(table, version):
    out = [header("zestra-cli", version,
                  "the recipe operations of Saporia Zestra Companion without a window")]
    out.append(".SH SYNOPSIS\n")
    out.append(".B zestra\\-cli\n.I COMMAND\n[\\fIARGUMENTS\\fR] [\\fIOPTIONS\\fR]\n")
    out.append(".SH DESCRIPTION\n")
    out.append(roff("zestra-cli runs the operations that need no window over the same code as "
                    "the program zestra: it lists, shows, adds, scales, imports, exports, copies "
                    "and deletes recipes, creates databases, runs the installer step and the "
                    "handheld links. Without --db a command works on the default recipe "
                    "database of the settings.") + "\n")
    out.append(".PP\n" + roff("An option a command does not have is refused with the "
                              "command's usage and exit code 2.") + "\n")
    out.append(".SH COMMANDS\n")
    for command in table:
        name = command["name"]
        out.append(f".SS {roff(name)}\n{roff(command['summary'])}.\n")
        for form in command["forms"]:
            out.append(f".PP\n.B zestra\\-cli {roff(name)}\n{roff(form)}\n")
        for argument in command["arguments"]:
            words = ", ".join(argument["choices"])
            text = argument["help"] + (f" (one of: {words})" if words else "")
            out.append(f".TP\n.I {roff(argument['name'])}\n{roff(text)}\n")
        for option in command["options"]:
            value = f" \\fI{roff(option['value'])}\\fR" if option["value"] else ""
            out.append(f".TP\n.B \\-\\-{roff(option['name'])}{value}\n{roff(option['help'])}\n")
    out.append(".SH EXIT STATUS\n0 when the command did its work, 2 for wrong arguments, "
               "1 for other failures.\n")
    out.append(".SH FILES\n" + files_section())
    out.append(".SH SEE ALSO\n.BR zestra (1)\n")
    return "".join(out)


def files_section():
    return (".TP\n.I $XDG_CONFIG_HOME/Saporia Zestra v5/Saporia Zestra v5.ini\n"
            "the settings, section [Settings]\n"
            ".TP\n.I $XDG_DATA_HOME/saporia\\-zestra/\n"
            "the install folder: Recipes.mdb, MyRecipes.mdb, pictures.mdb, nutrition.mdb "
            "and the category, style and unit lists\n"
            ".TP\n.I /usr/share/saporia\\-zestra/\n"
            "the program's data, which the installer step copies, and the user's manual "
            "companion.html\n")


def gui_page(help_text, table, version):
    out = [header("zestra", version, "Saporia Zestra Companion, a recipe manager")]
    out.append(".SH SYNOPSIS\n.B zestra\n[\\fIFILE\\fR...]\n")
    # `zestra --help`: a usage line, paragraphs, then the options.
    paragraphs = help_text.strip().split("\n\n")
    out.append(".SH DESCRIPTION\n")
    options = []
    for paragraph in paragraphs[1:]:
        if paragraph.startswith("Options:"):
            options = [line.strip() for line in paragraph.split("\n")[1:]]
            continue
        if paragraph.startswith(("Files:", "The user's manual")):
            continue
        out.append(roff(" ".join(line.strip() for line in paragraph.split("\n"))) + "\n.PP\n")
    out.append(".SH OPTIONS\n")
    for line in options:
        flags, _, text = line.partition("  ")
        out.append(f".TP\n.B {roff(flags.strip())}\n{roff(text.strip())}\n")
    out.append(".SH FILES\n" + files_section())
    out.append(".SH SEE ALSO\nThe user's manual, companion.html in the program's data folder "
               "(Help > Display Help).\n.PP\n")
    out.append(".BR zestra\\-cli (1)\nwith the commands "
               + roff(", ".join(c["name"] for c in table)) + ".\n")
    return "".join(out)


def completion(table):
    """A bash completion: the command names, then each command's options and
    the fixed words of its arguments."""
    cases = []
    for command in table:
        options = " ".join("--" + o["name"] for o in command["options"])
        words = " ".join(w for a in command["arguments"] for w in a["choices"])
        takes_value = " ".join("--" + o["name"] for o in command["options"] if o["value"])
        cases.append(f'        {command["name"]}) opts="{options}"; words="{words}"; '
                     f'valued="{takes_value}" ;;')
    names = " ".join(c["name"] for c in table)
    return f"""# bash completion for zestra-cli, written from its command table.
_zestra_cli()
{{
    local cur prev opts words valued command
    cur="${{COMP_WORDS[COMP_CWORD]}}"
    prev="${{COMP_WORDS[COMP_CWORD-1]}}"
    if [ "$COMP_CWORD" -eq 1 ]; then
        COMPREPLY=($(compgen -W "{names}" -- "$cur"))
        return
    fi
    command="${{COMP_WORDS[1]}}"
    case "$command" in
{chr(10).join(cases)}
        *) return ;;
    esac
    # An option that takes a value: complete file names.
    case " $valued " in
        *" $prev "*) COMPREPLY=($(compgen -f -- "$cur")); return ;;
    esac
    if [[ "$cur" == -* ]]; then
        COMPREPLY=($(compgen -W "$opts --help" -- "$cur"))
    else
        COMPREPLY=($(compgen -W "$words" -- "$cur") $(compgen -f -- "$cur"))
    fi
}}
complete -F _zestra_cli zestra-cli
"""


def main():
    table_file, version, outdir = sys.argv[1:4]
    with open(table_file, encoding="utf-8") as f:
        table = json.load(f)
    os.makedirs(outdir, exist_ok=True)
    with open(os.path.join(outdir, "zestra-cli.1"), "w", encoding="utf-8") as f:
        f.write(cli_page(table, version))
    with open(os.path.join(outdir, "zestra-cli.bash"), "w", encoding="utf-8") as f:
        f.write(completion(table))
    if len(sys.argv) > 4:
        with open(sys.argv[4], encoding="utf-8") as f:
            help_text = f.read()
        with open(os.path.join(outdir, "zestra.1"), "w", encoding="utf-8") as f:
            f.write(gui_page(help_text, table, version))


if __name__ == "__main__":
    main()
