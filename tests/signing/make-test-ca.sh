#!/usr/bin/env bash
# Makes a throwaway certificate authority and a code-signing certificate it
# issued, in FOLDER (made anew), for signing a test build:
#   FOLDER/ca.pem        the authority's certificate, to verify against
#   FOLDER/other-ca.pem  an unrelated authority's, which must not verify
#   FOLDER/signing.p12   the code-signing certificate and key (PKCS#12)
#   FOLDER/password      its password, random
# The signer's name (the certificate's common name) is SIGNER, by default
# "Zelmor test signer"; a maker's name may hold any letter.
# Nothing of it is worth keeping: the keys live as long as the folder.
#   tests/signing/make-test-ca.sh FOLDER [SIGNER]
set -euo pipefail
dir=${1:?usage: make-test-ca.sh FOLDER [SIGNER]}
signer=${2:-Zelmor test signer}
case $dir in /*) ;; *) dir=$PWD/$dir ;; esac
rm -rf "$dir"
mkdir -p "$dir"
chmod 700 "$dir"
cd "$dir"

authority() { # name common-name
  openssl req -x509 -newkey rsa:2048 -nodes -sha256 -days 2 -keyout "$1.key" -out "$1.pem" \
    -subj "/CN=$2" -addext "basicConstraints=critical,CA:TRUE" \
    -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
}
authority ca "Zelmor test authority"
authority other-ca "Unrelated test authority"

openssl req -utf8 -newkey rsa:2048 -nodes -sha256 -keyout signing.key -out signing.csr \
  -subj "/CN=$signer" 2>/dev/null
cat >signing.ext <<'EXT'
basicConstraints=critical,CA:FALSE
keyUsage=critical,digitalSignature
extendedKeyUsage=codeSigning
EXT
openssl x509 -req -sha256 -days 2 -in signing.csr -CA ca.pem -CAkey ca.key -CAcreateserial \
  -extfile signing.ext -out signing.pem 2>/dev/null
openssl rand -hex 24 >password
openssl pkcs12 -export -inkey signing.key -in signing.pem -certfile ca.pem \
  -passout file:password -out signing.p12
rm -f signing.key signing.csr ca.key other-ca.key
