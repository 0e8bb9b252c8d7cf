#!/usr/bin/env bash
# Banks by name: `krofx bank`, and what `@NAME` takes from the file of banks.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/runner.sh" "$@"
source "$here/servers.sh"
source "$here/banks.sh"
start "$3" --ca-file "$work/ca.pem"

# No bank, and none that can be.
expect 0 bank list
has err 'no bank is known; add one with "krofx bank add"'
expect 64 fetch statement @harbor
has err 'krofx: fetch statement: there is no bank harbor; none is known'
expect 64 fetch statement hunter2
has err 'there is an argument too many; a bank is named as @harbor'
lacks err hunter2
for name in '' 7bank 'a b' a.b; do
  expect 64 bank add "$name" --url "$url" --org O --user u
done
expect 64 bank add harbor --url "$url" --org O
[ ! -e "$banks" ] || fail 'a file of banks without banks'

# What could not be asked is not added, and nothing secret is written.
# adds_none STATUS MESSAGE OPTION...
adds_none() {
  local wanted=$1 message=$2
  shift 2
  expect "$wanted" bank add harbor --org "${org-O}" --user "${user-u}" "$@"
  has err "krofx: $message"
  lacks err hidden
  lacks err 'line '
  [ ! -e "$banks" ] || fail "a bank was added with $*"
}
adds_none 64 'bank add: https://bank.example/: leave the user and the password out' --url https://u:hidden@bank.example/
adds_none 64 'bank add: example.com/ofx: this is not an address' --url example.com/ofx
adds_none 64 'bank add: https://127.0.0.1/: this is not an address' --url 'https://bank.example\@127.0.0.1/'
adds_none 64 'bank add: --url: its value is empty' --url ''
adds_none 64 'bank add: https://bank.example/: --pin takes an ID' --url https://bank.example/ --pin xx
adds_none 64 'bank add: http://bank.example/: --root and --pin are for https' --url http://bank.example/ --root "$work/ca.pem"
adds_none 64 'bank add: https://bank.example/: --proxy takes' --url https://bank.example/ --proxy bogus
adds_none 64 'bank add: https://bank.example/: --proxy takes no password' --url https://bank.example/ --proxy http://u:hidden@127.0.0.1:1
adds_none 64 'bank add: https://u: this is not' --url 'https://u:hidden＠bank.example/'
adds_none 2 '/nowhere: No such file' --url https://bank.example/ --root /nowhere
adds_none 64 'bank add: bogus is not an account type' --url https://bank.example/ --account 5 --bank 3 --type bogus
for kind in '' '--card --bank 3' '--broker b --bank 3'; do
  # shellcheck disable=SC2086
  adds_none 64 'bank add: an account needs one of --bank, --broker and --card' --url https://bank.example/ --account 5 $kind
done
for option in --fid --password-command; do
  adds_none 64 "bank add: ${option#--} has a control character" --url https://bank.example/ $option "$(printf 'a\nb')"
done
# What no request could name is not added either.
unusable() { adds_none 64 "bank add: $1" --url https://bank.example/ "${@:2}"; }
unusable '--account has a character that the request' --account '日本' --card
unusable '--account has 27 characters; OFX takes no more than 22' --account '5500 1111 2222 4410 999 999' --card
unusable '--account has a blank at its start or its end' --account ' 123 ' --bank 21
unusable '--bank has 10 characters; OFX takes no more than 9' --account 1 --bank 2113705451
unusable '--broker has 23 characters; OFX takes no more than 22' --account 1 --broker 12345678901234567890123
org='日本' unusable '--org has a character that the request'
org='   ' unusable '--org has a blank'
user='ada ' unusable '--user has a blank'
long=$(printf '%040d' 1)
org=$long unusable '--org has 40 characters; OFX takes no more than 32'
user=$long unusable '--user has 40 characters; OFX takes no more than 32'
unusable '--fid has 40 characters; OFX takes no more than 32' --fid "$long"
for host in https://evil u:hidden@evil evil:8443 evil/x 'a b' '*'; do
  unusable '--host takes the name of a host alone' --host good.example --host "$host"
done

# Added, listed, shown.
printf '#!/bin/sh\necho not-a-real-password\necho a second line\n' >secret
chmod +x secret
add=(bank add harbor --url "$url" --org HARBORFED --fid 40711 --user ada.w --root ca.pem)
expect 0 "${add[@]}" --password-command "$work/secret" --client-id
has err 'harbor is added'
[ "$(stat -c %a "$banks")" = 600 ] || fail 'others can read the file of banks'
[ "$(stat -c %a "${banks%/*}")" = 700 ] || fail 'others can enter the folder of banks'
lacks "$banks" not-a-real-password
expect 2 "${add[@]}"
has err 'there is a bank harbor already'
expect 0 bank add other --url https://other.example/ofx --org "O \"quoted\" \\ & co" --user bob \
  --account 12 --bank 34 --type savings --timeout 0100 --host evil.example
has "$banks" 'type = "SAVINGS"'
has "$banks" 'timeout = 100'
expect 0 bank list
has out "harbor  HARBORFED  $url  ada.w"
has out 'other   O "quoted" \ & co  https://other.example/ofx  bob'
expect 0 bank show @other
has out '12 SAVINGS'
has out 'asked for'
expect 0 bank show harbor
has out 'from password-command'
expect 64 bank show habor
has err 'there is no bank habor; did you mean harbor?'

# Checked, and its accounts added.
expect 0 bank check harbor
has out 'harbor: the sign-on works; 4 accounts'
has out '00718220946 CHECKING  (not in banks.toml)'
has out 'card ************4410'
lacks out 5500111122224410
lacks "$banks" 00718220946
# Without accounts in the file the institution is asked for them.
expect 0 fetch statement @harbor --account 0946
has out 'PINE & OAK BOOKS'
expect 0 bank check harbor --add-accounts
expect 0 bank check harbor
lacks out 'not in banks.toml'

# Statements: of all accounts, of one by the end of its number, of some days.
expect 0 fetch statement @harbor --json
[ "$(grep -c '"kind": "bank-statement"' out)" -eq 2 ] || fail 'not both bank accounts'
has out '"kind": "card-statement"'
expect 0 fetch statement @harbor --account 0946 --from 2026-01-01 --csv
has out 'PINE & OAK BOOKS'
lacks out 'TWO RIVERS DINER'
lacks out 'NORTHSIDE HARDWARE'
expect 0 fetch statement @harbor --account 4410
has out 'NORTHSIDE HARDWARE'
lacks out 'PINE & OAK BOOKS'
expect 0 fetch investment @harbor
has out 'Monthly plan'
expect 0 fetch accounts @harbor
expect 0 fetch profile @harbor
for version in '' --v2; do
  # shellcheck disable=SC2086
  expect 0 fetch statement @harbor --account 0946 $version
done
expect 64 fetch statement @harbor --account 777
has err 'harbor has no account that ends in 777; it has 00718220946 CHECKING'
# What is not found can be the number of a card with a slip in it.
expect 64 request statement @harbor --account 5500111122224411
has err 'harbor has no account that ends in ************4411; it has'
lacks err 5500111122224411
expect 64 fetch investment @harbor --account 0946
expect 64 fetch statement @habor
has err 'did you mean harbor?'
# What the command line says comes first.
expect 5 fetch statement @harbor --account 0946 --user grace.h
SECRET=wrong expect 5 fetch statement @harbor --account 0946 --password-env SECRET
SECRET=wrong-password expect 5 fetch statement @harbor --account 0946 --password-env SECRET
KROFX_PASSWORD=of-another-bank expect 0 fetch statement @harbor --account 0946
# Requests are made for named banks too.
expect 0 request statement @harbor
has out '<ACCTID>00718220954'
has out '<CCSTMTTRNRQ>'
has out '<USERPASS>not-a-real-password'
expect 0 request transfer @harbor --account 1 --bank 2 --to-card 3 --amount 4
lacks err not-a-real-password
# Their accounts are known by the ends of their numbers.
expect 0 request transfer @harbor --account 0946 --to-account 0954 --amount 4
has err '4 USD from 211370545/00718220946 CHECKING to 211370545/00718220954 SAVINGS'
expect 0 request transfer @harbor --account 0946 --to-account 4410 --amount 4
has err 'to card ************4410'
expect 64 request transfer @harbor --account 0946 --to-account 777 --amount 4
has err 'harbor has no account that ends in 777'
expect 64 request transfer @harbor --account 0946 --to-account 00718220946 --amount 4
expect 64 request transfer @harbor --account 0 --to-account 1 --amount 4

# The client identifier is made once, kept for the user alone, and sent after the application.
identifier=$(cat "$XDG_STATE_HOME/krofx/client-ids/harbor")
[ "${#identifier}" -eq 36 ] || fail "a client identifier of ${#identifier} characters"
[ "$(stat -c %a "$XDG_STATE_HOME/krofx/client-ids/harbor")" = 600 ] || fail 'others can read it'
expect 0 request accounts @harbor
[ "$(grep -A1 '<APPVER>' out | tail -n 1)" = "<CLIENTUID>$identifier" ] || fail 'not sent in its place'
has out 'VERSION:103'
cp out identified.ofx
"$krofx" check identified.ofx >out 2>err
[ $? -le 1 ] || fail 'a request with a client identifier cannot be read'
expect 0 request profile @harbor
has out "$identifier"
expect 0 request accounts @other --password-fd 0 <<<pw-of-bob
lacks out CLIENTUID
has out 'VERSION:102'

# Comments and other banks stay when one is removed.
sed -i '1i # mine' "$banks"
sed -i 's/^\[other\]/# bob\n&/' "$banks"
expect 0 bank remove harbor
has "$banks" '# mine'
has "$banks" '[other]'
has "$banks" '[[other.account]]'
lacks "$banks" harbor
lacks "$banks" 00718220946
expect 64 bank remove harbor
expect 0 bank list
has out other

# A password-command that fails; what it prints is not shown.
failing() {
  write_banks <<END
[harbor]
url = "$url"
org = "HARBORFED"
user = "ada.w"
root = "$work/ca.pem"
password-command = "$1"
END
  expect "$2" fetch accounts @harbor
  lacks err hidden-secret
  lacks out hidden-secret
}
failing 'echo hidden-secret; exit 3' 2
has err 'password-command ended with status 3'
failing /nowhere/at/all 2
has err 'password-command cannot be run'
failing true 2
failing 'echo hidden-secret' 5
failing 'echo not-a-real-password; yes' 0
# Services begin with this signal ignored; what a command of the shell ends by is the usual all the same.
trap '' PIPE
failing 'echo not-a-real-password; yes' 0
trap - PIPE
# The status counts also where the end of children is ignored.
cat >childless <<END
#!/usr/bin/env python3
import os, signal, sys
signal.signal(signal.SIGCHLD, signal.SIG_IGN)
os.execv("$krofx", sys.argv)
END
chmod +x childless
krofx=./childless failing 'echo hidden-secret; exit 3' 2
has err 'password-command ended with status 3'

# From the keyring, by what libsecret has for it; without an entry there as without a keyring.
mkdir -p keyring
cat >keyring/secret-tool <<'END'
#!/bin/sh
case "$*" in
"store --label=krofx application krofx bank harbor" | "lookup application krofx bank harbor") ;;
*) exit 1 ;;
esac
if [ "$1" = store ]; then echo not-a-real-password >"$0.kept"; else cat "$0.kept"; fi
END
chmod +x keyring/secret-tool
: >"$banks"
PATH=$work/keyring:$PATH expect 0 bank add harbor --url "$url" --org HARBORFED --user ada.w --root ca.pem --keyring
lacks "$banks" not-a-real-password
PATH=$work/keyring:$PATH expect 0 fetch accounts @harbor
PATH=$work/keyring:$PATH expect 2 bank add wrong --url "$url" --org X --user ada.w --keyring
has err 'the keyring did not take the password'
expect 0 bank show harbor
has out 'in the keyring'
sed -i 's/keyring = true/password-command = "true"/' "$banks"

# In front of a person the prompt says whose password it is and where it goes.
sed -i '/password-command/d' "$banks"
python3 "$here/with_terminal.py" not-a-real-password "$krofx" fetch accounts @harbor >out 2>err ||
  fail 'no answer to a password that was typed'
has out 'Password of ada.w at HARBORFED (127.0.0.1): '
lacks out not-a-real-password

# Added with each kind of account, also to a file whose last line has no end.
printf '# mine' >"$banks"
expect 0 bank add @first --url "$url" --org O --user u --account 12 --broker tern.example
expect 0 bank add second --url "$url" --org O --user u --account 5500111122224410 --card --version 2
expect 0 bank list
has out first
expect 0 bank show first
has out 'tern.example'
expect 0 bank show second
has "$banks" 'version = 2'
has "$banks" '# mine'

# A file that cannot be read is left as it is, whatever is asked of it.
write_banks <<<'hidden-secret'
cp "$banks" before
for asked in 'bank list' 'bank show first' 'bank remove first' 'bank check first' 'fetch accounts @first' \
  'request accounts @first' "bank add third --url $url --org O --user u"; do
  # shellcheck disable=SC2086
  expect 2 $asked
  has err 'banks.toml: line 1: this is not TOML'
  lacks err hidden-secret
  cmp -s before "$banks" || fail "$asked has changed the file of banks"
done

# What is wrong in the file is named with its line and without its value.
wrong() {
  write_banks
  expect 2 bank list
  has err "banks.toml: $1"
  lacks err hidden-secret
}
wrong 'line 2: colour is not known' <<<$'[a]\ncolour = "hidden-secret"\nurl = "u"\norg = "o"\nuser = "v"'
wrong 'line 5: usr is not known; did you mean user?' <<<$'[a]\nurl = "u"\norg = "o"\nuser = "v"\nusr = "x"'
wrong 'line 3: password is not known; a password has no place in this file' \
  <<<$'[a]\nurl = "u"\npassword = "hidden-secret"\norg = "o"\nuser = "v"'
wrong 'line 2: this is not TOML' <<<$'[a]\nhidden-secret\n'
wrong 'line 2: url needs a text in quotes' <<<$'[a]\nurl = 7\norg = "o"\nuser = "v"'
wrong 'line 1: a needs user' <<<$'[a]\nurl = "u"\norg = "o"'
wrong 'line 5: timeout needs a whole number from 1' <<<$'[a]\nurl = "u"\norg = "o"\nuser = "v"\ntimeout = 0'
wrong 'line 1: a is not a table' <<<'a = "hidden-secret"'
wrong 'line 5: an account needs one of bank, broker, and card' \
  <<<$'[a]\nurl = "u"\norg = "o"\nuser = "v"\n[[a.account]]\naccount = "1"'
chmod 644 "$banks"
expect 2 bank list
has err "others can read or change it; say chmod 600 $banks"
unset XDG_CONFIG_HOME
expect 0 bank list
unset HOME
expect 2 "${add[@]}"
has err 'set HOME'
finish
