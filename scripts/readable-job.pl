#!/usr/bin/perl
# Writes a raw printer job (standard input, the bytes as the printer got them) as text a person
# can read (standard output):
#   - the printer's control codes are taken out: an escape sequence with its parameter bytes
#     (the dot-matrix command set's common commands; any other escape takes the one byte after
#     it) and every other control character but tab and line feed;
#   - a carriage return ends the line (one before a line feed is the same line end);
#   - a form feed starts a new page, shown as a line "---- page N ----"; a form feed that only
#     ejects the last page shows nothing;
#   - characters of Windows-1252 above 127 are written in UTF-8.
# Only what perl itself has is used (no modules), so it runs wherever the print server does.
use strict;
use warnings;

binmode STDIN;
binmode STDOUT;
my $job = do { local $/; <STDIN> };
$job = '' unless defined $job;

# Parameter bytes of the escape commands that take them; every other command takes none.
my %escape_parameters = (
    '!' => 1, '-' => 1, '3' => 1, 'A' => 1, 'C' => 1, 'J' => 1, 'N' => 1, 'Q' => 1,
    'R' => 1, 'S' => 1, 'U' => 1, 'W' => 1, 'a' => 1, 'k' => 1, 'l' => 1, 'p' => 1,
    'q' => 1, 'r' => 1, 't' => 1, 'w' => 1, 'x' => 1, '$' => 2, '\\' => 2,
);

# Windows-1252 0x80-0x9F; the five unassigned bytes read as "?".
my @cp1252_high = (
    0x20AC, 0x3F, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x3F, 0x017D, 0x3F,
    0x3F, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x3F, 0x017E, 0x0178,
);

my $text = '';
my $length = length $job;
for (my $i = 0; $i < $length; $i++) {
    my $c = substr($job, $i, 1);
    my $code = ord $c;
    if ($code == 0x1B) {
        last if $i + 1 >= $length;
        my $command = substr($job, ++$i, 1);
        my $skip = $escape_parameters{$command} // 0;
        # ESC C NUL n: the page length in inches takes one byte more.
        $skip = 2 if $command eq 'C' && $i + 1 < $length && substr($job, $i + 1, 1) eq "\0";
        $i += $skip;
    } elsif ($code == 0x0D) {
        $text .= "\n";
        $i++ if $i + 1 < $length && substr($job, $i + 1, 1) eq "\n";
    } elsif ($c eq "\n" || $c eq "\t" || $c eq "\f") {
        $text .= $c;
    } elsif ($code < 0x20 || $code == 0x7F) {
        # another control character: taken out
    } elsif ($code < 0x80) {
        $text .= $c;
    } else {
        my $point = $code < 0xA0 ? $cp1252_high[$code - 0x80] : $code;
        my $utf8 = chr $point;
        utf8::encode($utf8);
        $text .= $utf8;
    }
}

my @pages = split /\f/, $text, -1;
pop @pages while @pages > 1 && $pages[-1] =~ /^\s*$/;
for my $n (0 .. $#pages) {
    my $page = $pages[$n];
    print "---- page ", $n + 1, " ----\n" if $n > 0;
    $page .= "\n" if $page ne '' && $page !~ /\n$/;
    print $page;
}
