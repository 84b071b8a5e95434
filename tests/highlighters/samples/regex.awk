$0 ~ /^#inc/ { print "include" }
/"quoted"/ { n++ }
{ half = NR / 2; x = $1 / 3 }
END { print n }
