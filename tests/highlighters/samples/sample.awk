# comment
BEGIN { FS = ":"; count = 0 }
$3 > 100 { print $1, "high\t" NR; count++ }
END { printf("%d lines\n", count) }
