#!/usr/bin/env bash
# What the profile of a bank says is respected: versions, addresses, rules for passwords, synchronisation.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/runner.sh" "$@"
source "$here/servers.sh"
source "$here/banks.sh"
bank_server=$3
start "$bank_server" --ca-file "$work/ca.pem" --profile "$work/offered.ofx"
port=${url##*:}
port=${port%/ofx}
kept=$XDG_STATE_HOME/krofx/banks/harbor
write_harbor() {
  { cat <<END; cat; } | write_banks
[harbor]
url = "$url"
org = "HARBORFED"
fid = "40711"
user = "ada.w"
password-command = "cat $work/password"
root = "$work/ca.pem"
END
}
echo not-a-real-password >password
write_harbor </dev/null

# The first question asks for the profile too, which is kept as it came; the next ones do not.
# Another one takes its place on the server, so that it shows when the command asks again.
expect 0 fetch accounts @harbor
[ "$(stat -c %a "$kept/profile-v1.ofx")" = 600 ] || fail 'others can read the profile'
expect 0 print "$kept/profile-v1.ofx"
has out 'Harbor Federal Bank'
lacks "$kept/profile-v1.ofx" ada.w
cp "$kept/profile-v1.ofx" own.ofx
sed 's/Harbor Federal Bank/Harbor Second/' own.ofx >offered.ofx
expect 0 fetch accounts @harbor
lacks "$kept/profile-v1.ofx" 'Harbor Second'
expect 0 bank show harbor
has out '  profile      of 2025-11-15'
has out '  offers       BANKMSGSET 1'
has out '  passwords    6 to 32 letters or digits, special characters, no blanks'
# bank check asks whether it is up to date, and the server says that it is.
expect 0 bank check harbor
lacks err profile
lacks "$kept/profile-v1.ofx" 'Harbor Second'
# asks_again WHAT: the next question asks for the profile, and gets the one that is offered.
asks_again() {
  expect 0 fetch accounts @harbor
  has "$kept/profile-v1.ofx" 'Harbor Second' || fail "no new profile $1"
  cp own.ofx "$kept/profile-v1.ofx"
}
# One that others can change, that came from another bank, or that is damaged, is not taken.
chmod 666 "$kept/profile-v1.ofx"
asks_again 'after others could change it'
sed -i 's/40711/40712/' "$banks"
asks_again 'for another institution'
write_harbor </dev/null
asks_again 'for the first institution'
echo >"$kept/profile-v1.ofx"
asks_again 'after damage'
# No profile is asked for at another address than the bank's, nor when the file of banks says so.
rm -rf "$kept"
expect 0 fetch accounts @harbor --url "${url/127.0.0.1/localhost}"
[ ! -e "$kept" ] || fail 'a profile was asked for at another address'
write_harbor <<<'profile = false'
expect 0 fetch accounts @harbor
expect 0 bank check harbor
[ ! -e "$kept" ] || fail 'profile = false asks for a profile'
write_harbor </dev/null

# offer SCRIPT: has the server give a profile that sed changes from its own, and the command forget.
offer() {
  sed -e "$1" own.ofx >offered.ofx
  rm -rf "$kept"
}

# A newer one that a sign-on names is asked for the next time, and by bank check.
newer='s/<DTPROFUP>20251115[0-9.]*/<DTPROFUP>20251201/; s/Harbor Federal Bank/Harbor Newer/'
for ask in 'fetch accounts @harbor' 'bank check harbor'; do
  offer ''
  expect 0 fetch accounts @harbor
  sed "$newer" own.ofx >offered.ofx
  # shellcheck disable=SC2086
  expect 0 $ask
  expect 0 fetch accounts @harbor
  has "$kept/profile-v1.ofx" 'Harbor Newer'
done

# Versions: the highest that both know, and none that is not offered.
rm offered.ofx
expect 0 fetch profile @harbor --v2 --save-reply both.ofx
cp own.ofx first.ofx
cp both.ofx own.ofx
offer ''
expect 0 request statement @harbor --account 1 --bank 2
has out '<STMTTRNRQ>'
has out '<BANKMSGSRQV1>'
expect 0 fetch statement @harbor --account 0946 --v2
expect 0 request statement @harbor --account 0946 --bank 2 --v2
has out '<BANKMSGSRQV2>'
# As said in the file of banks.
write_harbor <<<'version = 2'
expect 0 fetch statement @harbor --account 0946 --save-reply reply.ofx
has reply.ofx '<BANKMSGSRSV2>'
offer '/<BANKMSGSET>/,/<\/BANKMSGSET>/{/<BANKMSGSETV2>/,/<\/BANKMSGSETV2>/d}'
expect 4 fetch statement @harbor --account 0946
has err 'harbor does not offer banking in version 2 of the message sets, by its profile of 2025-11-15'
expect 0 fetch statement @harbor --account 4410
write_harbor </dev/null
cp first.ofx own.ofx
offer '/<CREDITCARDMSGSET>/,/<\/CREDITCARDMSGSET>/d'
expect 4 fetch statement @harbor --account 4410
has err 'harbor does not offer cards, by its profile of 2025-11-15'
expect 0 fetch statement @harbor --account 0946
expect 4 request payment @harbor --amount 1 --due 2026-01-01 --account 1 --bank 2 --payee-id 3 --payee-account 4
has err 'harbor does not offer bill payment'
# A profile of the first version that lists the second is followed by that of the second.
offer ''
expect 0 fetch accounts @harbor
sed -i 's/SETV1>/SETV2>/' "$kept/profile-v1.ofx"
expect 0 fetch accounts @harbor --save-reply reply.ofx
has reply.ofx '<SIGNUPMSGSRSV2>'
expect 0 request accounts @harbor
has out '<SIGNUPMSGSRQV2>'
[ -f "$kept/profile-v2.ofx" ] || fail 'the profile of the second version is not kept'
write_harbor <<<'version = 1'
expect 4 fetch accounts @harbor
write_harbor </dev/null

# Addresses: that of the message set, with the same trust as the bank's own.
start "$bank_server" --ca-file "$work/other.pem" --requests 1
elsewhere=$url
url=https://127.0.0.1:$port/ofx
at() { offer "/<BANKMSGSET>/,/<\/BANKMSGSET>/s|<URL>.*|<URL>$1|"; }
at "$elsewhere"
expect 2 fetch statement @harbor --account 0946
has err 'does not lead to a root'
cat other.pem >>ca.pem
expect 0 fetch statement @harbor --account 0946
has out 'PINE & OAK BOOKS'
wait "${servers[1]}" || fail 'the address of the message set was not asked'
expect 0 fetch statement @harbor --account 4410
expect 0 bank show harbor
has out "BANKMSGSET 1 at $elsewhere"
expect 64 fetch statement @harbor
has err 'ask for one account at a time, with --account'
for address in "http://127.0.0.1:$port/ofx" 'ftp://127.0.0.1/ofx' nowhere 'https://u:hidden@127.0.0.1/ofx' \
  'https://127.0.0.1\\@127.0.0.2:1/ofx' 'https://127.0.0.1\\/ofx' 'https://127.0.0.1/o\\fx'; do
  at "$address"
  expect 2 fetch statement @harbor --account 0946 --allow-http
  has err 'krofx: fetch statement: nothing is sent to '
  lacks err hidden
done
at "https://localhost:$port/ofx"
expect 2 fetch statement @harbor --account 0946
has err 'another host'
has err 'hosts = ["localhost"]'
write_harbor <<<'hosts = "localhost"'
expect 0 fetch statement @harbor --account 0946
has out 'PINE & OAK BOOKS'
# A request that was made before goes there too, and one that is made by hand as well.
expect 0 request statement @harbor --account 00718220946 --bank 211370545 -o request.ofx
expect 0 send @harbor request.ofx -o reply.ofx
has reply.ofx '<STMTRS>'
expect 64 send @habor request.ofx
has err 'did you mean harbor?'
expect 2 send @harbor nowhere.ofx
has err 'nowhere.ofx: No such file'
# Message sets that are at several addresses are not sent to one of them.
sed 's|</OFX>|<CREDITCARDMSGSRQV1></CREDITCARDMSGSRQV1></OFX>|' request.ofx >both.ofx
expect 2 send @harbor both.ofx
has err 'nothing is sent to harbor: its parts belong to several addresses; make a request for each'
# What has no message sets goes to the address of the bank, and so does what the profile has no address for.
echo 'no OFX' >plain.txt
expect 2 send @harbor plain.txt
has err "krofx: $url: "
offer ''
expect 0 fetch accounts @harbor
sed -i '/<BANKMSGSET>/,/<\/BANKMSGSET>/{/<URL>/d}' "$kept/profile-v1.ofx"
expect 0 fetch statement @harbor --account 0946
has out 'PINE & OAK BOOKS'
expect 0 send @harbor both.ofx -o reply.ofx
has reply.ofx '<STMTRS>'
# Without the roots of the bank nothing is sent.
mv ca.pem away.pem
expect 2 send @harbor request.ofx
has err 'ca.pem: '
mv away.pem ca.pem
at "https://localhost:$port/ofx"
expect 0 fetch accounts @harbor
write_harbor </dev/null
expect 2 send @harbor request.ofx -o reply.ofx
has err 'nothing is sent to harbor: it is on another host'
write_harbor <<<'hosts = "localhost"'
at 'https://localhost.example:1/ofx'
expect 2 fetch statement @harbor --account 0946
has err 'another host'
# fetch all asks each account where its message set is.
at "https://localhost:$port/ofx"
export XDG_DATA_HOME=$work/data
expect 0 fetch all @harbor
write_harbor </dev/null
expect 2 fetch all @harbor
[ "$(grep -c 'another host' err)" -eq 2 ] || fail 'accounts at another host are asked'

# Passwords that cannot be right are not sent; they are not shown either.
# rejects PASSWORD RULE
rejects() {
  echo "$1" >password
  expect 5 fetch accounts @harbor
  has err "the password cannot be right: by the profile of harbor it has $2"
  lacks err institution
  lacks err "$1"
}
offer ''
echo not-a-real-password >password
expect 0 fetch accounts @harbor
rejects short 'at least 6 characters'
rejects an-exceedingly-long-password-of-no-use 'at most 32 characters'
rejects 'not a real password' 'no blanks'
for rule in 'ALPHAONLY:qwerty1:no digits' 'NUMERICONLY:12345o:no letters' \
  'ALPHAANDNUMERIC:qwertyui:both letters and digits' 'ALPHAANDNUMERIC:1234567:both letters and digits'; do
  IFS=: read -r kind password words <<<"$rule"
  offer "s/<CHARTYPE>.*/<CHARTYPE>$kind/"
  echo not-a-real-password >password
  "$krofx" fetch accounts @harbor >out 2>err
  rejects "$password" "$words"
done
offer 's/<SPECIAL>Y/<SPECIAL>N/'
echo abcdefgh1 >password
expect 5 fetch accounts @harbor
has err 'the institution refused the sign-on'
rejects not-a-real-password 'no special characters'
# Passwords encrypted within OFX are beyond this command, and are not sent without.
offer 's/<OFXSEC>NONE/<OFXSEC>TYPE1/'
expect 2 fetch accounts @harbor
has err 'passwords encrypted within OFX'

# A file of banks that cannot be read is said wherever a bank is named.
offer ''
cp "$banks" whole.toml
echo '[harbor' >>"$banks"
for use in 'send @harbor request.ofx' 'bank password harbor' 'fetch accounts @harbor'; do
  # shellcheck disable=SC2086
  expect 2 $use
  has err "krofx: ${use:0:4}"
  has err banks.toml
done
write_banks <whole.toml

gone() { [ ! -e "$kept" ] || fail "a profile is kept $1"; }
write_harbor </dev/null
echo not-a-real-password >password
# One that cannot be kept still counts.
offer ''
XDG_STATE_HOME=/proc/nowhere expect 0 fetch accounts @harbor
has err 'krofx: harbor: /proc/nowhere: the folder cannot be made'
has out 00718220946
expect 0 fetch accounts @harbor
# What the command line says of the connection counts more than what the file of banks says.
expect 2 fetch accounts @harbor --pin AAAAAAAAAAAAAAAAAAAAAAAAAAA=
lacks out 00718220946
expect 3 fetch accounts @harbor --proxy http://127.0.0.1:1 --timeout 5
lacks out 00718220946
expect 0 bank remove harbor
gone 'of a bank that was removed'
stop_servers

# Profiles are asked for without a name first, and by the user only where that is refused.
start python3 "$here/http_server.py"
at_files() {
  rm -rf "$kept"
  url=$files/$1 write_harbor </dev/null
  sed -i '/^root/d' "$banks"
}
files=$url
{
  header
  echo '<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>15500<SEVERITY>ERROR</STATUS><DTSERVER>20260101<LANGUAGE>ENG</SONRS></SIGNONMSGSRSV1></OFX>'
} >refused.ofx
at_files choose/anonymous/refused.ofx/first.ofx
"$krofx" fetch accounts @harbor >out 2>err
has "$kept/profile-v1.ofx" 'Harbor Federal Bank'
lacks err profile
lacks err 15500
# A sign-on that the bank refuses is not tried again with the request itself.
at_files file/refused.ofx
expect 5 fetch accounts @harbor
[ "$(wc -l <err)" -eq 1 ] || fail 'a sign-on that is refused is tried again'
has err 'krofx: harbor: the institution refused the sign-on: status 15500'
gone 'after a refusal'
# A bank without a profile is asked without one, and this is said, with the bank's reason if it has one.
{ header; echo "<OFX>$sign_on</OFX>"; } >empty.ofx
at_files file/empty.ofx
"$krofx" fetch accounts @harbor >out 2>err
has err 'krofx: harbor: it gives no profile, and is asked without one; profile = false in banks.toml asks for none'
has out 'file/empty.ofx'
gone 'without one in the reply'
{
  header
  echo "<OFX>$sign_on<PROFMSGSRSV1><PROFTRNRS><TRNUID>1<STATUS><CODE>2000<SEVERITY>ERROR</STATUS></PROFTRNRS></PROFMSGSRSV1></OFX>"
} >without.ofx
at_files file/without.ofx
"$krofx" fetch accounts @harbor >out 2>err
grep -q 'krofx: harbor: it gives no profile (.*status 2000.*), and is asked without one' err || fail 'no reason why there is no profile'
gone 'after its refusal'
# Without an answer nothing else is asked.
at_files file/nowhere.ofx
expect 3 fetch accounts @harbor
[ "$(wc -l <err)" -eq 1 ] || fail 'a bank that does not answer is asked again'
lacks err profile
# The second version of a profile that the first one lists: without it the first one is used.
sed 's/SETV1>/SETV2>/' first.ofx >second.ofx
at_files choose/PROFMSGSRQV2/without.ofx/second.ofx
"$krofx" fetch accounts @harbor >out 2>err
has err 'it gives no profile'
[ -f "$kept/profile-v1.ofx" ] || fail 'the first version of the profile is not kept'
[ ! -e "$kept/profile-v2.ofx" ] || fail 'a refusal is kept as a profile'
at_files choose/PROFMSGSRQV2/nowhere.ofx/second.ofx
expect 3 fetch accounts @harbor
[ "$(wc -l <err)" -eq 1 ] || fail 'a bank that does not answer is asked again'

# A reply that is no OFX is not taken for a list of accounts.
echo 'The bank is closed.' >closed.txt
at_files file/closed.txt
echo 'profile = false' >>"$banks"
expect 2 bank check harbor
has err 'this is a text without any OFX in it'
lacks out 'the sign-on works'
finish
