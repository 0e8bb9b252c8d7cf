#!/usr/bin/env bash
# `krofx send` and `krofx get`: what goes out and comes back, and what is said when nothing does.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/runner.sh" "$@"
source "$here/servers.sh"
start python3 "$here/http_server.py"

printf 'exactly\r\nthese bytes\n' >request.ofx
for output in '' '-o -' '-o reply.ofx'; do
  # shellcheck disable=SC2086
  expect 0 send "$url/echo" request.ofx $output
  [ "$output" = '-o reply.ofx' ] && mv reply.ofx out
  cmp -s request.ofx out || fail "other bytes came back with \"$output\""
done
[ "$(stat -c %a out)" = 600 ] || fail 'others can read the reply'
"$krofx" send "$url/echo" - <request.ofx >out 2>err || fail 'standard input is not sent'
cmp -s request.ofx out || fail 'other bytes came back from standard input'
expect 0 get "$url/echo"
has out fetched
printf 'saved\n' >saved.ofx
expect 0 get "file://$work/saved.ofx"
has out saved
leaves_nothing

# Headers, also of a reply that is refused.
expect 0 send "$url/echo" request.ofx --save-headers headers
has headers 'X-Got: application/x-ofx'
has headers 'X-Two: 2'
[ "$(stat -c %a headers)" = 600 ] || fail 'others can read the headers'
expect 2 get "$url/status/302" --save-headers headers
has headers 'Location: /echo'
lacks headers 'X-Got'
# Where they cannot be saved the reply is not lost, which may be the answer to an order.
for headers in /proc/headers "$work"; do
  expect 2 send "$url/echo" request.ofx -o reply.ofx --save-headers "$headers"
  has err "krofx: $headers: it "
  cmp -s request.ofx reply.ofx || fail 'the reply is lost with its headers'
  rm reply.ofx
  expect 2 get "$url/echo" --save-headers "$headers"
  has out fetched
done
# Where the reply cannot be saved nothing is sent, and what is there stays.
for output in /no/such/x /proc/nowhere "$work"; do
  expect 2 send "$url/keep/arrived" request.ofx -o "$output"
  has err "krofx: $output: it "
  [ "$(wc -l <err)" -eq 1 ] || fail "more than one line for $output"
  expect 2 get "$url/keep/arrived" -o "$output"
  has err "krofx: $output: it "
done
[ ! -e arrived ] || fail 'a request is sent whose reply cannot be saved'
echo untouched >kept.ofx
expect 3 send "$url/status/500" request.ofx -o kept.ofx
expect 3 send "$url/status/500" request.ofx -o missing.ofx
has kept.ofx untouched
[ "$(echo kept.ofx* missing.ofx*)" = 'kept.ofx missing.ofx*' ] || fail 'a trial leaves a file'
# A place that is gone when the reply comes: the reply is not lost with it.
mkdir gone
expect 2 send "$url/remove/gone" request.ofx -o gone/reply.ofx
has err 'krofx: gone/reply.ofx: it cannot be written'
has err "krofx: $url/remove/gone: the request has arrived; the reply is on standard output instead"
cmp -s request.ofx out || fail 'the reply is lost with its place'
mkdir gone
expect 2 get "$url/remove/gone" -o gone/reply.ofx
has err ': the reply is on standard output instead'
has out removed
mkdir gone
"$krofx" send "$url/remove/gone" request.ofx -o gone/reply.ofx >/dev/full 2>err
[ $? -eq 2 ] || fail 'a reply is lost in silence'
has err 'the request has arrived, and its reply is lost; find out what became of it before you send it again'
# Standard output can take either, or none when it is full.
expect 0 get "$url/echo" -o - --save-headers -
has out X-Two
has out fetched
"$krofx" get "$url/echo" >/dev/full 2>err
[ $? -eq 2 ] || fail 'a reply is lost in silence'
has err 'krofx: standard output: No space left on device'

# What goes wrong is said in one line, with the numbers for those who help.
refused() {
  local path=$1 message=$2
  shift 2
  echo untouched >kept.ofx
  expect "$failure" get "$url$path" -o kept.ofx "$@"
  has kept.ofx untouched
  has err "$message"
  [ "$(wc -l <err)" -eq 1 ] || fail "more than one line for $path"
  lacks err 'secret-key'
  leaves_nothing
}
failure=2
for status in 201 202 203 204 205 206 299; do
  refused /status/$status "the server answers with HTTP $status and not with a reply"
done
refused /status/301 'sends to another address'
refused /status/302 'sends to another address'
refused /status/303 'sends to another address'
refused /status/304 'nothing has changed'
refused '/status/400?key=secret-key' 'refuses the request'
refused /status/401 'refuses access'
refused /status/403 'refuses access'
refused /status/404 'nothing at this address'
refused /status/404 '(status 14, HTTP 404, code 1513)'
refused /status/405 'does not take OFX'
refused /status/406 'does not take OFX'
refused /status/407 'the server wants a sign-on as proxies do, and no proxy is used'
refused /status/407 'the proxy wants a sign-on' --proxy "$url"
failure=3
refused /status/408 'the server waited too long for the request'
refused /status/408 'HTTP 408'
refused /status/429 'too many requests'
refused /status/429 'HTTP 429'
failure=2 refused /status/418 'HTTP 418'
refused /status/500 'the server failed'
refused /status/501 'the server failed'
refused /status/502 'the server failed'
refused /status/503 'not available now'
refused /status/504 'not available now'
refused /empty 'reply is empty'
refused /cut 'ended before the reply did'
failure=2 refused /garbage 'does not speak HTTP'
refused /never 'no reply within 1 seconds' --timeout 1
lacks err HTTP
read -r -t 60 -u "$server_lines" line
plain=$url
url=http://no-such-host.invalid refused /echo 'no server of this name'

# A signal ends the exchange, and what was begun is cleaned up.
"$krofx" get "$plain/never" >out 2>err &
waiting=$!
read -r -t 60 -u "$server_lines" line
[ "$line" = waiting ] || fail 'the server was not asked'
kill -TERM "$waiting"
wait "$waiting"
[ $? -eq 143 ] || fail 'a signal does not end the command as it should'
leaves_nothing

# The log is shown when it is asked for, without queries, which may be secret.
expect 0 get "$plain/echo?key=secret-key" --log
has err "VYN: Beginning get from $plain/echo"
has err "VYN: End get from $plain/echo, netstatus 0"
lacks err secret-key
expect 0 get "$plain/echo#secret-key" --log
has err "VYN: Beginning get from $plain/echo"
lacks err secret-key
# Temporary files are below TMPDIR or /tmp, whatever other variables say.
env -u TMPDIR TMP=/nowhere TEMP=/nowhere TEMPDIR=/nowhere "$krofx" get "$plain/echo" >out 2>err ||
  fail 'another variable than TMPDIR names the temporary folder'
# A log that nobody reads any more is no reason to lose the reply, nor to leave files.
{ "$krofx" get "$plain/echo" --log -o reply.ofx 2>&1 >/dev/null; echo $? >status; } | true
[ "$(cat status)" -eq 0 ] || fail 'a log that nobody reads ends the exchange'
has reply.ofx fetched
leaves_nothing
expect 0 get "$plain/echo"
[ ! -s err ] || fail 'a line on standard error without reason'

# On a terminal the progress is shown, and is gone at the end; control characters are harmless.
if command -v script >/dev/null; then
  printf 'evil \033]0;title\007 text\n' >evil
  script -qec "'$krofx' send '$plain/echo' evil" /dev/null >out 2>err </dev/null
  has out 'krofx: connecting to 127.0.0.1'
  has out evil
  lacks out "$(printf '\033]0')"
  tail -c 300 out | grep -q 'text' || fail 'the reply does not come last'
fi

# Wrong use.
wrong() {
  local message=$1
  shift
  expect 64 "$@"
  has err "$message"
  lacks err hunter2
}
wrong 'not an address' get bank.example/ofx
wrong 'not an address' get ftp://bank.example/ofx
wrong 'not an address' get 'https:///ofx'
wrong 'not an address' get 'https://bank.example/a b'
wrong 'not an address' get 'https://bank.example\@127.0.0.1:1/ofx'
wrong 'not an address' get 'http://127.0.0.1\ofx'
# The host is before the backslash for some programs, and after it for others.
wrong 'krofx: send: http://127.0.0.1:1/: this is not an address' send 'http://127.0.0.9\@127.0.0.1:1/' request.ofx
wrong 'over http everybody on the way can read the password' send "$plain/echo" request.ofx --proxy http://127.0.0.1:1
for proxy in bogus :// file:///etc/passwd 'http://bank.example\@127.0.0.1:1'; do
  wrong '--proxy takes the address of a proxy' get "$plain/echo" --proxy "$proxy"
done
# One file cannot hold the reply and the headers.
ln -s "$work" here
for headers in same ./same "$work/same" here/same ../"${work##*/}/same"; do
  rm -f same
  wrong 'the reply and the headers need a file each' get "$plain/echo" -o same --save-headers "$headers"
  echo old >same
  wrong 'the reply and the headers need a file each' send "$plain/echo" request.ofx -o same --save-headers "$headers"
  [ "$(cat same)" = old ] || fail 'wrong use changed a file'
done
expect 0 get "$plain/echo" -o same --save-headers others
has same fetched
has others X-Got
# Names that lead nowhere cannot be written either, and are not taken for one file.
ln -s round round
expect 2 get "$plain/echo" -o round/same --save-headers round/same
has err 'krofx: round/same: it cannot be written'
# A proxy's password is seen by everybody like all arguments; it may be described for a bank.
for proxy in http://ada:hunter2@127.0.0.1:1 http://:hunter2@127.0.0.1:1 ada:hunter2@127.0.0.1:1; do
  wrong '--proxy takes no password' get "$plain/echo" --proxy "$proxy"
  wrong '--proxy takes no password' send https://bank.example request.ofx --proxy "$proxy"
done
for address in 'https://u:hunter2＠127.0.0.1:1/' u:hunter2%40127.0.0.1:1/x 'https://u：hunter2＠h/'; do
  wrong 'not an address' send "$address" request.ofx
done
wrong 'not an address' send file:/etc/hostname request.ofx
wrong 'leave the user' get https://ada:hunter2@bank.example/ofx
wrong 'everybody on the way' send http://bank.example/ofx request.ofx
wrong 'everybody on the way' send http://127.bank.example/ofx request.ofx
wrong 'are for https' get "$plain/echo" --root request.ofx
wrong 'are for https' get "$plain/echo" --pin AAAAAAAAAAAAAAAAAAAAAAAAAAA=
wrong '28 characters' get https://bank.example --pin short
pin=AAAAAAAAAAAAAAAAAAAAAAAAAAA=
wrong 'no more than two' get https://bank.example --pin $pin --pin $pin --pin $pin
expect 64 get https://bank.example --timeout 0
expect 64 get
expect 64 send "$plain/echo"
expect 64 send "$plain/echo" request.ofx --password hunter2

# What cannot be read or written.
expect 2 send "$plain/echo" nowhere.ofx
: >empty.ofx
expect 2 send "$plain/echo" empty.ofx
has err 'it is empty'
expect 2 get "$plain/echo" -o nowhere/reply.ofx
expect 2 get "file://$work/nowhere.ofx"
has err 'cannot be read'
expect 2 get https://127.0.0.1:1 --root nowhere.pem
expect 2 get https://127.0.0.1:1 --root request.ofx
has err 'no certificate'
TMPDIR=$work/nowhere expect 2 get "$plain/echo"
has err 'no temporary folder'

# Nobody there.
stop_servers
echo untouched >headers
url=$plain refused /echo 'nothing takes connections there' --save-headers headers
has headers untouched
# A proxy that is not there is named, not the server; one that sends elsewhere does so again.
url=$plain
refused /echo 'krofx: http://127.0.0.1:1: nothing takes connections there; check the settings of your proxy' \
  --proxy 127.0.0.1:1
refused /echo 'krofx: http://no-such-proxy.invalid:1: there is no proxy of this name' \
  --proxy http://no-such-proxy.invalid:1
start python3 "$here/redirecting_proxy.py"
expect 3 get https://bank.example/ --proxy "$url"
has err 'the proxy sends to another address in place of a connection; check the settings of your proxy'
has err 'HTTP 302'
lacks err 'try again'
finish
