<?php
// line comment
# hash comment
/* block
   comment */
$name = "World\n";
$single = 'it\'s';
echo <<<EOT
Hello $name
EOT;
$raw = <<<'RAW'
no $interpolation
RAW;
function twice($x) { return $x * 2 + 0x1F; }
?>
