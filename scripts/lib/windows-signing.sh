# SPDX-FileCopyrightText: Velmora and the Solvane contributors
#
# SPDX-License-Identifier: MIT

# Authenticode signing in scripts/windows: a throwaway test CA and a
# code-signing certificate it issued, made at run time when no certificate of
# Velmora's is configured, so that every run signs and verifies what it
# builds. Nothing of it is kept in the repository: it lives in the build tree
# and is made anew by every run. Sourced by scripts/windows.

# Makes <dir>/ca.pem (the CA, whose key is thrown away at once),
# <dir>/signing.p12 (the code-signing certificate and its key) and
# <dir>/password (the PKCS#12 file's random password).
make_test_signing_certificate() {
    local dir="$1"
    rm -rf "$dir"
    mkdir -p "$dir"
    chmod 700 "$dir"
    (
        cd "$dir"
        openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 -sha256 \
            -subj "/CN=Solvane throwaway test signing CA" \
            -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign"
        openssl req -newkey rsa:2048 -nodes -keyout signing.key -out signing.csr -sha256 \
            -subj "/O=Velmora/CN=Velmora (throwaway test certificate)"
        printf '%s\n' "basicConstraints=CA:FALSE" "keyUsage=critical,digitalSignature" \
            "extendedKeyUsage=codeSigning" > signing.ext
        openssl x509 -req -in signing.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -sha256 \
            -extfile signing.ext -out signing.pem
        openssl rand -hex 24 > password
        openssl pkcs12 -export -inkey signing.key -in signing.pem -certfile ca.pem -out signing.p12 \
            -passout file:password
        rm -f ca.key signing.key signing.csr signing.ext ca.srl
    ) > "$dir.log" 2>&1 || { cat "$dir.log"; return 1; }
}
