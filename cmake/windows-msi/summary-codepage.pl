#!/usr/bin/perl
# Rewrites the text properties of an MSI's summary (the stream
# "\005SummaryInformation") from UTF-8 into the code page the summary names
# (PID_CODEPAGE), in place. wixl and msibuild write the texts as UTF-8
# whatever code page they declare, so Windows shows "Ă¶" for "ö" in the
# file's properties. The stream keeps its size (the texts only get shorter;
# the rest is zeros), so only its own bytes change.
#   perl summary-codepage.pl FILE.msi
use strict;
use warnings;
use Encode qw(decode encode);

my $path = shift or die "usage: summary-codepage.pl FILE.msi\n";
open(my $fh, '+<:raw', $path) or die "cannot open $path: $!\n";
local $/;
my $file = <$fh>;

# The compound file: sectors of 2^shift bytes after a 512-byte header, the
# allocation table (FAT) in sectors listed by the header and the DIFAT chain.
die "$path is no compound file\n" unless substr($file, 0, 8) eq "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
my ($sector_shift, $mini_shift) = unpack('v v', substr($file, 0x1E, 4));
my $sector = 1 << $sector_shift;
my $mini = 1 << $mini_shift;
my ($dir_start) = unpack('V', substr($file, 0x30, 4));
my ($cutoff, $minifat_start, undef, $difat_start, $difat_count) = unpack('V5', substr($file, 0x38, 20));
my $offset = sub { ($_[0] + 1) * $sector };
my @fat_sectors = grep { $_ < 0xFFFFFFFA } unpack('V109', substr($file, 0x4C, 436));
for (my $d = $difat_start, my $n = 0; $n < $difat_count && $d < 0xFFFFFFFA; $n++) {
    my @entries = unpack('V*', substr($file, $offset->($d), $sector));
    $d = pop @entries;
    push @fat_sectors, grep { $_ < 0xFFFFFFFA } @entries;
}
my @fat = map { unpack('V*', substr($file, $offset->($_), $sector)) } @fat_sectors;
my $chain = sub {
    my ($start, $table) = @_;
    my @sectors;
    for (my $s = $start; $s < 0xFFFFFFFA; $s = $table->[$s]) {
        die "a sector chain loops in $path\n" if @sectors > @$table;
        push @sectors, $s;
    }
    return @sectors;
};

# The directory: 128-byte entries, the root first (its stream holds the
# small streams, in mini sectors listed by the mini FAT).
my $directory = join '', map { substr($file, $offset->($_), $sector) } $chain->($dir_start, \@fat);
my ($root_start) = unpack('V', substr($directory, 0x74, 4));
my @mini_container = $chain->($root_start, \@fat);
my @minifat = map { unpack('V*', substr($file, $offset->($_), $sector)) } $chain->($minifat_start, \@fat);
my ($start, $size);
for (my $at = 0; $at + 128 <= length $directory; $at += 128) {
    my $length = unpack('v', substr($directory, $at + 0x40, 2));
    next if $length < 2;
    my $name = decode('UTF-16LE', substr($directory, $at, $length - 2));
    if ($name eq "\x05SummaryInformation") {
        ($start, $size) = unpack('V V', substr($directory, $at + 0x74, 8));
        last;
    }
}
die "$path has no summary\n" unless defined $start;

# The file offsets of the stream's bytes, in pieces of one (mini) sector.
my @pieces;
if ($size < $cutoff) {
    for my $m ($chain->($start, \@minifat)) {
        my $in_container = $m * $mini;
        push @pieces, $offset->($mini_container[int($in_container / $sector)]) + $in_container % $sector;
    }
} else {
    @pieces = map { $offset->($_) } $chain->($start, \@fat);
}
my $unit = $size < $cutoff ? $mini : $sector;
my $stream = join('', map { substr($file, $_, $unit) } @pieces);
$stream = substr($stream, 0, $size);

# The property set: one section of (id, offset) pairs; texts are type 30
# (VT_LPSTR): a length with the terminating zero, the bytes, padding to 4.
my ($section) = unpack('V', substr($stream, 0x2C, 4));
my ($section_size, $count) = unpack('V V', substr($stream, $section, 8));
my %property;
my @ids;
for my $i (0 .. $count - 1) {
    my ($id, $at) = unpack('V V', substr($stream, $section + 8 + 8 * $i, 8));
    push @ids, $id;
    $property{$id} = $at;
}
my $codepage = exists $property{1} ? unpack('v', substr($stream, $section + $property{1} + 4, 2)) : 0;
die "the summary of $path names no code page\n" unless $codepage && $codepage != 1200;
my $ends = sub { # where the property at this offset ends
    my $at = $section + shift;
    my $type = unpack('V', substr($stream, $at, 4));
    if ($type == 30) {
        my $length = unpack('V', substr($stream, $at + 4, 4));
        return $at + 8 + (($length + 3) & ~3);
    }
    return $at + 12 if $type == 64;         # VT_FILETIME: eight bytes
    return $at + 8;                          # VT_I2, VT_I4: four bytes after the type
};
my $values = '';
my @offsets;
my $base = 8 + 8 * $count;
for my $id (@ids) {
    my $at = $section + $property{$id};
    my $type = unpack('V', substr($stream, $at, 4));
    my $value;
    if ($type == 30) {
        my $length = unpack('V', substr($stream, $at + 4, 4));
        my $text = substr($stream, $at + 8, $length);
        $text =~ s/\0+$//;
        my $encoded = encode("cp$codepage", decode('UTF-8', $text, Encode::FB_CROAK), Encode::FB_CROAK) . "\0";
        $value = pack('V V', 30, length $encoded) . $encoded;
        $value .= "\0" x ((4 - length($value) % 4) % 4);
    } else {
        $value = substr($stream, $at, $ends->($property{$id}) - $at);
    }
    push @offsets, $base + length $values;
    $values .= $value;
}
my $new_section = pack('V V', $base + length $values, $count)
    . join('', map { pack('V V', $ids[$_], $offsets[$_]) } 0 .. $#ids) . $values;
die "the summary of $path grew\n" if $section + length($new_section) > $size;
my $new = substr($stream, 0, $section) . $new_section;
$new .= "\0" x ($size - length $new);

# Written back where it was read.
my $written = 0;
for my $piece (@pieces) {
    last if $written >= $size;
    my $n = $size - $written < $unit ? $size - $written : $unit;
    seek($fh, $piece, 0) or die;
    print $fh substr($new, $written, $n) or die "cannot write $path: $!\n";
    $written += $n;
}
close($fh) or die "cannot write $path: $!\n";
