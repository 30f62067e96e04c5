#!/usr/bin/env bash
# Serves a built site of the web edition with Debian's nginx and the shipped
# configuration, in the foreground, as the user who runs it, until stopped
# (Ctrl+C):
#
#   bash web/deploy/nginx.sh SITE_DIR PORT [BASE_PATH]
#
# SITE_DIR is the built site (build-web/web/site); the configuration is the
# one the build wrote beside it (build-web/web/nginx/buyqv8.conf). It listens
# on 127.0.0.1:PORT and serves the site under BASE_PATH (default /). nginx's
# own configuration, pid file and temporary files live in a temporary folder
# that goes when it stops, its error log is standard error; nothing of the
# system's nginx is read or touched. The .br files are served where Debian's
# libnginx-mod-http-brotli-static is installed. The first line printed is the
# page's address; each request follows as one line: method, path, status,
# bytes sent (headers included), bytes of the body and content encoding.
set -euo pipefail

fail() { echo "nginx.sh: $1" >&2; exit 2; }
(($# == 2 || $# == 3)) || fail "usage: bash web/deploy/nginx.sh SITE_DIR PORT [BASE_PATH]"
site=$1 port=$2 base=${3:-/}
[[ -d $site ]] || fail "no site folder: $site"
site=$(realpath "$site")
conf=$(dirname "$site")/nginx/buyqv8.conf
[[ -f $conf ]] || fail "no configuration beside the site: $conf (web/build.sh writes it)"
[[ $port =~ ^[0-9]{1,5}$ ]] && ((10#$port >= 1 && 10#$port <= 65535)) || fail "not a port from 1 to 65535: $port"
port=$((10#$port))
# The base path goes into nginx's configuration as it is.
[[ $base =~ ^/([A-Za-z0-9._~-]+/?)*$ && ! $base =~ (^|/)\.\.?(/|$) ]] ||
  fail "not a base path of plain segments with its leading slash: $base"
[[ $base == */ ]] || base=$base/
# So does the site's folder: a blank or a semicolon would change what nginx reads.
[[ $site =~ ^[A-Za-z0-9._~/+-]+$ ]] || fail "a site folder nginx's configuration cannot name as it is: $site"

nginx=$(command -v nginx || echo /usr/sbin/nginx)
[[ -x $nginx ]] || fail "nginx is not installed (Debian package nginx; bash scripts/setup test installs it)"
brotli_module=/usr/lib/nginx/modules/ngx_http_brotli_static_module.so

prefix=$(mktemp -d "${TMPDIR:-/tmp}/buyqv8-nginx.XXXXXX")
trap 'rm -rf "$prefix"' EXIT

{
  [[ -f $brotli_module ]] && echo "load_module $brotli_module;"
  # As root, nginx would hand its workers to nobody, who may not read the site.
  (($(id -u) == 0)) && echo "user root root;"
  cat <<EOF
worker_processes 1;
pid $prefix/nginx.pid;
lock_file $prefix/nginx.lock;
error_log stderr;
events {
    worker_connections 256;
}
http {
    log_format buyqv8 '\$request_method \$request_uri \$status \$bytes_sent \$body_bytes_sent \$sent_http_content_encoding';
    access_log /dev/stdout buyqv8;
    log_not_found off;
    client_body_temp_path $prefix/client_body;
    proxy_temp_path $prefix/proxy;
    fastcgi_temp_path $prefix/fastcgi;
    uwsgi_temp_path $prefix/uwsgi;
    scgi_temp_path $prefix/scgi;
    server {
        listen 127.0.0.1:$port;
        server_tokens off;
        # An address too long for nginx gets the site's page that says so in
        # Japanese and leads to the form, not nginx's own.
        error_page 414 ${base}too-long.html;
EOF
  site_conf="include $conf;"
  [[ -f $brotli_module ]] && site_conf+=" include $(dirname "$conf")/buyqv8-brotli.conf;"
  if [[ $base == / ]]; then
    echo "        location / { root $site; $site_conf }"
  else
    # The sub-path typed without its slash: the redirect keeps the link's query.
    echo "        location = ${base%/} { return 301 $base\$is_args\$args; }"
    echo "        location $base { alias $site/; $site_conf }"
    echo "        location / { return 404; }"
  fi
  echo "    }"
  echo "}"
} > "$prefix/nginx.conf"

run=("$nginx" -p "$prefix/" -c "$prefix/nginx.conf" -e stderr)
# nginx opens /dev/stdout for its access log, which fails on a socket (a
# caller's pipe may be one): it writes into a pipe of its own.
"${run[@]}" -t -q >/dev/null
echo "BuyQV8 web edition on nginx: http://127.0.0.1:$port$base  (Ctrl+C stops it)"
"${run[@]}" -g 'daemon off;' > >(cat) &
pid=$!
# nginx stops at SIGTERM or SIGINT; the folder goes once it has. A trapped
# signal ends a wait early, hence the loop.
trap 'kill -TERM "$pid" 2>/dev/null || true' INT TERM
status=0
while kill -0 "$pid" 2>/dev/null; do
  if wait "$pid"; then status=0; else status=$?; fi
done
exit "$status"
