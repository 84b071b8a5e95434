my $x;
$x //= 5;
my $y = $x // 'none';
(my $base = $0) =~ s,^.*/,,;
my @w = qw,a b,;
my @v = qw (a b);
print $fh <<EOT;
it's the body
EOT
print STDERR <<"EOT";
don't run away
EOT
croak <<EOT;
it's an error
EOT
my $shift = $x << 2;
my @list = @{"main::ISA"};
my $name = ${ \ "value" };
my $plain = ${name} . $h{s} . $obj->s(1);
print "big\n" if -s $file and -s "x";
