#!/usr/bin/perl
use strict;
my $name = "World";
my @list = qw(a b c);
my %hash = (one => 1, two => 2.5e1);
print <<"END";
Hello $name
END
if ($name =~ /^W(or)ld$/i) { $name =~ s/World/Perl/g; }
my $ratio = $#list / 2;
my $text = q{multi
line};

=pod

Documentation here.

=cut

print "done\n";
__END__
data after end
