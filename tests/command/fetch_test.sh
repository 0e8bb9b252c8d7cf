#!/usr/bin/env bash
# `krofx fetch` and `krofx send` over HTTPS, from request to print, against the example server.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/runner.sh" "$@"
source "$here/servers.sh"
bank_server=$3
start "$bank_server" --ca-file "$work/ca.pem"
case $url in https://127.0.0.1:*) ;; *) fail "the server is at $url" ;; esac

export SECRET=not-a-real-password
trust=(--root ca.pem)
sign_on=(--org HARBORFED --fid 40711 --user ada.w --password-env SECRET)
account=(--bank 211370545 --account 00718220946)

# fetch WHAT OPTION...: with all that it takes.
fetch() {
  local what=$1
  shift
  expect 0 fetch "$what" --url "$url" "${trust[@]}" "${sign_on[@]}" "$@"
  [ ! -s err ] || fail "a line on standard error without reason"
  lacks out not-a-real-password
  leaves_nothing
}

for version in '' --v2; do
  # shellcheck disable=SC2086
  {
    fetch statement "${account[@]}" $version
    has out 'PINE & OAK BOOKS'
    fetch statement "${account[@]}" --from 2026-01-01 --to 2026-01-31 --csv $version
    has out 'PINE & OAK BOOKS'
    lacks out 'TWO RIVERS DINER'
    fetch statement --card --account 5500111122224410 --json $version
    has out 'NORTHSIDE HARDWARE'
    has out '"status_code"'
    fetch investment --broker harborfed.example --account 7-4401-22 $version
    has out 'Monthly plan'
    fetch accounts $version
    has out 00718220946
    fetch profile $version
    has out HARBOR
  }
done
expect 0 fetch profile --url "$url" "${trust[@]}" --org HARBORFED --fid 40711
has out HARBOR

# In front of a person the password is asked for and not shown.
asking=(fetch accounts --url "$url" "${trust[@]}" --org HARBORFED --fid 40711 --user ada.w)
python3 "$here/with_terminal.py" not-a-real-password "$krofx" "${asking[@]}" >out 2>err ||
  fail 'no answer to a password that was typed'
has out 00718220946
has out 'Password of ada.w at HARBORFED (127.0.0.1): '
has out 'krofx: connecting to 127.0.0.1'
lacks out not-a-real-password
python3 "$here/with_terminal.py" "$(printf '\003')" "$krofx" "${asking[@]}" >out 2>err
[ $? -eq 6 ] || fail 'the interrupt key does not end the prompt'
has out interrupted
lacks out connecting
python3 "$here/with_terminal.py" "$(printf '\034')" "$krofx" "${asking[@]}" >out 2>err
[ $? -eq 6 ] || fail 'the quit key does not end the prompt'
has out interrupted
# The key that stops a command does not become a part of the password.
python3 "$here/with_terminal.py" "$(printf '\032\nnot-a-real-password')" "$krofx" "${asking[@]}" >out 2>err ||
  fail 'no answer to a password that was typed after the stop key'
has out 00718220946

# In two steps, and kept.
fetch statement "${account[@]}" --save-reply kept.ofx --save-headers headers
expect 0 print kept.ofx
has out 'PINE & OAK BOOKS'
[ "$(stat -c %a kept.ofx)" = 600 ] || fail 'others can read the reply'
grep -qi '^content-type: application/x-ofx' headers || fail 'no content type in the headers'
# What cannot be saved is still shown.
for unsaved in --save-headers --save-reply; do
  expect 2 fetch statement --url "$url" "${trust[@]}" "${sign_on[@]}" "${account[@]}" $unsaved /proc/nowhere
  has err 'krofx: /proc/nowhere: it cannot be written'
  has out 'PINE & OAK BOOKS'
done
expect 64 fetch statement --url "$url" "${trust[@]}" "${sign_on[@]}" "${account[@]}" \
  --save-reply same --save-headers ./same
has err 'the reply and the headers need a file each; --save-reply and --save-headers name the same'
[ ! -e same ] || fail 'wrong use made a file'
expect 0 request statement "${sign_on[@]}" "${account[@]}" -o request.ofx
expect 0 send "$url" request.ofx "${trust[@]}" -o reply.ofx
expect 0 check reply.ofx

# A failure says why in one line, and sends nothing that is secret.
failure=2
refused() {
  local message=$1
  shift
  expect "$failure" fetch statement "${sign_on[@]}" "${account[@]}" "$@"
  has err "$message"
  lacks err not-a-real-password
  leaves_nothing
}
refused 'does not lead to a root that this system trusts' --url "$url"
bank=$url
start "$bank_server" --ca-file "$work/other-ca.pem"
refused 'does not lead to a root given with --root' --url "$bank" --root other-ca.pem
cat other-ca.pem ca.pem >both.pem
for fault in expired not-yet-valid other-host; do
  start "$bank_server" --ca-file "$work/fault.pem" --fault "$fault"
  refused 'certificate is not valid' --url "$url" --root fault.pem
done
start python3 "$here/http_server.py"
refused 'no secure connection' --url "${url/http:/https:}" "${trust[@]}"
url=$bank

# Certificates come in several forms; any of several roots will do.
grep -v -- ----- ca.pem >ca.base64
base64 -d ca.base64 >ca.der
{
  printf 'issued to nobody\r\n-----BEGIN PRIVATE KEY-----\r\nAAAA\r\n-----END PRIVATE KEY-----\r\n'
  sed 's/$/\r/' ca.pem
} >chatty.pem
for file in both.pem ca.base64 ca.der chatty.pem; do
  trust=(--root "$file")
  fetch accounts
done
trust=(--root other-ca.pem --root ca.pem)
fetch accounts
trust=(--root ca.pem)
head -c 300 ca.pem >cut.pem
refused 'no certificate' --url "$url" --root cut.pem

# What the bank itself refuses.
export SECRET=wrong-password
expect 5 fetch statement --url "$url" "${trust[@]}" "${sign_on[@]}" "${account[@]}"
has err 'the institution refused the sign-on: status 15500, user or password is wrong'
[ "$(wc -l <err)" -eq 1 ] || fail 'a sign-on that is refused is said more than once'
has out 15500
lacks err wrong-password
lacks out wrong-password
export SECRET=not-a-real-password
expect 4 fetch statement --url "$url" "${trust[@]}" "${sign_on[@]}" --bank 211370545 --account 999
has err 'the institution refused <STMTTRNRS>: status 2003, it does not know the account'

# A reply that was sent for in two steps says the same.
export SECRET=wrong-password
expect 0 request statement "${sign_on[@]}" "${account[@]}" -o request.ofx --force
expect 5 send "$url" request.ofx "${trust[@]}" -o reply.ofx
has err 'the institution refused the sign-on: status 15500, user or password is wrong'
lacks err wrong-password
export SECRET=not-a-real-password
expect 0 request statement "${sign_on[@]}" --bank 211370545 --account 999 -o request.ofx --force
expect 4 send "$url" request.ofx "${trust[@]}"
has err 'it does not know the account'

# The address is looked at before the password is.
unset SECRET
for nowhere in nowhere example.com/ofx ada:hunter2@bank.example/ofx 'bank.example?key=hunter2'; do
  expect 64 fetch statement --url "$nowhere" "${sign_on[@]}" "${account[@]}"
  has err 'krofx: fetch statement: '
  has err 'is not an address that can be used'
  lacks err ' ::'
  lacks err hunter2
done
expect 64 fetch statement --url example.com/ofx "${sign_on[@]}" "${account[@]}"
has err 'krofx: fetch statement: example.com/ofx: '
expect 64 fetch statement --url "$url" "${sign_on[@]}" "${account[@]}" --csv --table bogus
has err 'krofx: fetch statement: --table bogus is not a table'
expect 2 fetch statement --url "$url" --root nowhere.pem "${sign_on[@]}" "${account[@]}"
has err nowhere.pem
expect 64 fetch statement "${sign_on[@]}" "${account[@]}"
expect 64 fetch transfer --url "$url"
export SECRET=not-a-real-password

# Pins: the log shows the ID of what was received, and with that one the exchange works.
wrong_pin=AAAAAAAAAAAAAAAAAAAAAAAAAAA=
refused 'none of those given with --pin' --url "$url" "${trust[@]}" --pin $wrong_pin
refused '***VYN: SSL Cert ID failure: Expecting "' --url "$url" "${trust[@]}" --pin $wrong_pin --log
pin=$(sed -n 's/.*received "\(.*\)".*/\1/p' err)
fetch accounts --pin "$pin"
for no_pin in "${pin%=}" "${pin%=}A" "${pin:0:26} =" "${pin:0:26}!=" "$pin$pin"; do
  expect 64 fetch accounts "${trust[@]}" --url "$url" --pin "$no_pin"
done
fetch accounts --pin $wrong_pin --pin "$pin"

# A server that sends the request back is not a bank.
start python3 "$here/http_server.py"
expect 2 fetch statement --url "$url/echo" "${sign_on[@]}" "${account[@]}"
has err 'the server sent a request back'
lacks out not-a-real-password
lacks err not-a-real-password
expect 0 request statement "${sign_on[@]}" "${account[@]}" -o request.ofx --force
expect 2 send "$url/echo" request.ofx -o reply.ofx
has err 'the server sent the request back'
sed 's/<TRNUID>.*/<TRNUID>1/' request.ofx >another.ofx
expect 2 send "$url/file/another.ofx" request.ofx -o reply.ofx
has err 'the server sent a request back, not a response; check the address'
# What is no OFX cannot be shown, and is there for those who want to look.
echo 'The bank is closed.' >closed.txt
expect 2 fetch statement --url "$url/file/closed.txt" "${sign_on[@]}" "${account[@]}"
has err 'the reply is not usable; --save-reply keeps it for "krofx check"'
expect 2 fetch statement --url "$url/file/closed.txt" "${sign_on[@]}" "${account[@]}" --save-reply reply.ofx
cmp -s closed.txt reply.ofx || fail 'not the reply that came'
lacks err '--save-reply'
expect 0 send "$url/file/closed.txt" request.ofx -o reply.ofx
url=$bank

# Nobody there any more: trying again may help.
stop_servers
failure=3
refused 'nothing takes connections there' --url "$url" "${trust[@]}"
finish
