# Writes a colour-heavy stream of 30,000 lines, about 20 MB: every character in its own 256-colour
# and true-colour cell, with bold and underline switched on and off.
#
#   awk -f Benchmarks/Engine/dense-colour.awk
BEGIN {
    for (line = 0; line < 30000; line++) {
        text = "";
        for (i = 0; i < 16; i++)
            text = text sprintf("\033[38;5;%dm\033[48;2;%d;%d;%dm\033[1;4m%c\033[22;24m", (line + i) % 256, i * 13 % 256, line % 256, (i * 7) % 256, 65 + i);
        printf "%s\033[0m %d\n", text, line;
    }
}
