#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz entry points (fuzz/corpus/<target>/).

Each seed is named for what it holds. Rerun after changing a seed here;
files that libFuzzer found (crash-*, and inputs kept for coverage) live in the
same folders and are left alone.
"""
import base64
import hashlib
import hmac
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SEP = b"\x1f"


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# ------------------------------------------------------------------ HTTP

TENANT = ("x-schema: demo\r\nx-filial: 1\r\nx-user: demo\r\nx-pass: demo\r\n"
          "Authorization: Bearer eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJkZXYifQ.sig\r\n")


def request(method, target, headers="", body=b"", version="1.1", length=True):
    head = f"{method} {target} HTTP/{version}\r\nHost: 127.0.0.1:9001\r\n{headers}"
    if isinstance(body, str):
        body = body.encode("utf-8")
    if body and length:
        head += f"Content-Length: {len(body)}\r\n"
    return head.encode("latin-1") + b"\r\n" + body


def http_seeds():
    t = "http_request_fuzz"
    write(t, "get_produto_paged", request("GET", "/v1/produto?limit=500&page=2", TENANT))
    write(t, "get_with_filters", request(
        "GET", "/v1/cidade", TENANT + "x-where: uf = 'SP'\r\nx-alterado-apos: 2021-05-03 10:00:00\r\n"
        "x-filial-origem-filter: ignore\r\nAccept-Encoding: gzip, deflate\r\n"))
    write(t, "post_json_upload", request(
        "POST", "/v1/cidade", TENANT + "Content-Type: application/json\r\n",
        '{"codigo":1,"cidade":"S\\u00e3o Paulo","uf":"SP","x":null,"y":true}'))
    write(t, "post_json_large_compressed", request(
        "POST", "/v1/produto/ean", TENANT + "Content-Type: application/json\r\nAccept-Encoding: gzip\r\n",
        json.dumps({"itens": [{"codproduto": i, "codbarras": "789%010d" % i} for i in range(60)]})))
    write(t, "post_upsert_keys", request(
        "POST", "/v1/filial/", TENANT + "Content-Type: application/json\r\nx-key-fields: codigo\r\n"
        "x-key-values: 7\r\n", '{"nome":"Loja 7"}'))
    write(t, "post_chunked", (
        "POST /v1/grupo HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
        "Transfer-Encoding: chunked\r\n\r\n5\r\n{\"a\":\r\n3\r\n12}\r\n0\r\n\r\n").encode())
    write(t, "delete_param", request("DELETE", "/v1/negativado/42", TENANT))
    write(t, "delete_two_params_escaped", request("DELETE", "/v1/produto/ean/10/789%20x+y", TENANT))
    write(t, "delete_bad_escape", request("DELETE", "/v1/contasareceber/cheque/%ZZ%", TENANT))
    write(t, "get_param_bad_utf8", request("GET", "/v1/cliente/financeiro/%C3%28", TENANT))
    write(t, "get_stock_param", request("GET", "/v1/produto/estoque/123?x=1&x=2", TENANT))
    write(t, "post_method_override", request(
        "POST", "/v1/negativado/9", TENANT + "X-HTTP-Method-Override: delete\r\n"))
    write(t, "options_preflight", request(
        "OPTIONS", "/v1/produto", "Origin: http://a\r\nAccess-Control-Request-Method: POST\r\n"))
    write(t, "head_status", request("HEAD", "/status"))
    write(t, "get_double_slash", request("GET", "/v1//cidade/", TENANT))
    write(t, "get_wrong_case", request("GET", "/V1/cidade", TENANT))
    write(t, "put_parametro", request(
        "PUT", "/v1/manutencao/ativar", TENANT + "Content-Type: application/json\r\n", "{}"))
    write(t, "form_urlencoded", request(
        "POST", "/v1/login", "Content-Type: application/x-www-form-urlencoded\r\nCookie: a=1; b=2\r\n",
        "user=demo&pass=d%26e+mo&user=x"))
    write(t, "multipart", request(
        "POST", "/v1/texto", "Content-Type: multipart/form-data; boundary=XyZ\r\n",
        "--XyZ\r\nContent-Disposition: form-data; name=\"campo\"\r\n\r\nvalor\r\n"
        "--XyZ\r\nContent-Disposition: form-data; name=\"arq\"; filename=\"a.txt\"\r\n"
        "Content-Type: text/plain\r\n\r\nconteudo\r\n--XyZ--\r\n"))
    write(t, "expect_continue", request(
        "POST", "/v1/rota", "Expect: 100-continue\r\nContent-Type: application/json\r\n", '{"codigo":1}'))
    write(t, "http10", request("GET", "/v1/banco/conta", TENANT, version="1.0"))
    write(t, "if_none_match", request(
        "GET", "/v1/convenio/desconto/grupo", TENANT + "If-None-Match: \"abc\"\r\n"))
    write(t, "latin1_charset_body", request(
        "POST", "/v1/cliente/telefone", "Content-Type: application/json; charset=ISO-8859-1\r\n",
        b'{"nome":"Jo\xe3o"}'))
    write(t, "truncated_body", request(
        "POST", "/v1/cidade", "Content-Type: application/json\r\nContent-Length: 100\r\n", "{}",
        length=False))
    write(t, "bad_request_line", b"GET\x00/ HTTP/1.1\r\n\r\n")
    write(t, "absolute_target", request("GET", "http://127.0.0.1:9001/v1/cidade?limit=1"))
    write(t, "pipelined", request("GET", "/v1/cidade") + request("GET", "/v1/grupo"))


# ------------------------------------------------------------------- JSON

def json_seeds():
    t = "json_fuzz"
    seeds = {
        "object_in_order": '{"b":1,"a":[true,false,null],"c":{"d":"e"}}',
        "duplicate_members": '{"a":1,"a":2}',
        "numbers": '[0,-0,1.5,-1.5e-7,1E15,1e308,123456789012345678901234567890,0.1]',
        "escapes": '"\\b\\f\\n\\r\\t\\"\\\\\\/\\u0000\\u001f\\u007f"',
        "unicode": '["\\u00e7\\u00e3o","\u00e7\u00e3o","\\ud83d\\ude00","\U0001f600"]',
        "lone_surrogates": '["\\ud800","\\udc00x","\\ud800\\ud800"]',
        "whitespace": ' \t\r\n{ "a" : [ 1 , 2 ] } \n',
        "deep_array": "[" * 200 + "]" * 200,
        "deep_object": '{"a":' * 100 + "1" + "}" * 100,
        "empty_containers": '[{},[],"",{"":""}]',
        "scalars_true": "true",
        "scalar_string": '"plain"',
        "upload_body": '{"codigo":12,"nome":"O\'Brien \\\\ #virgula# x","preco":10.5,"ativo":"S"}',
    }
    for name, text in seeds.items():
        write(t, name, text)
    write(t, "invalid_utf8_in_string", b'"\xff\xfe"')
    write(t, "overlong_utf8", b'"\xc0\xaf"')


# ------------------------------------------------------------------- JOSE

def b64u(data):
    if isinstance(data, str):
        data = data.encode("utf-8")
    return base64.urlsafe_b64encode(data).rstrip(b"=").decode()


def unb64u(text):
    return base64.urlsafe_b64decode(text + "=" * (-len(text) % 4))


A1_KEY = unb64u("AyM1SysPpbyDfgZld3umj1qzKObwVMkoqQ-EstJQLr_T-1qS0gZH75aKtMN3Yj0iPS4hcgUuTwjAzZr1Z9CAow")
A1_HEADER = "eyJ0eXAiOiJKV1QiLA0KICJhbGciOiJIUzI1NiJ9"
A1_PAYLOAD = ("eyJpc3MiOiJqb2UiLA0KICJleHAiOjEzMDA4MTkzODAsDQogImh0dHA6Ly9leGFtcGxlLmNvbS9pc19yb290Ijp0cnVlfQ")
A1_SIG = "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"
A2_HEADER = "eyJhbGciOiJSUzI1NiJ9"
A2_SIG = ("cC4hiUPoj9Eetdgtv3hF80EGrhuB__dzERat0XF9g2VtQgr9PJbu3XOiZj5RZmh7AAuHIm4Bh-0Qc_lF5YKt_O8W2Fp5"
          "jujGbds9uJdbF9CUAr7t1dnZcAcQjbKBYNX4BAynRFdiuB--f_nZLgrnbyTyWzO75vRK5h6xBArLIARNPvkSjtQBMHlb1"
          "L07Qe7K0GarZRmB_eSN9383LcOLn6_dO--xi12jzDwusC-eOkHWEsqtFZESc6BfI7noOPqvhJ1phCnvWh6IeYI2w9QOYE"
          "UipUTI8np6LbgGY9Fs98rqVt5AXLIhWkWywlVmtVrBp0igcN_IoypGlUPQGe77Rw")
A3_HEADER = "eyJhbGciOiJFUzI1NiJ9"
A3_SIG = "DtEhU3ljbEg8L38VWAfUAqOyKAM6-Xx-F4GawxaepmXFCgfTjDxw5djxLa8ISlSApmWQxfKTUJqPP3-Kg6NU1Q"
A4_HEADER = "eyJhbGciOiJFUzUxMiJ9"
A4_PAYLOAD = "UGF5bG9hZA"
A4_SIG = ("AdwMgeerwtHoh-l192l60hp9wAHZFVJbLfD_UxMi70cwnZOYaRI1bKPWROc-mZZqwqT2SI-KGDKB34XO0aw_7XdtAG8Ga"
          "SwFKdCAPZgoXD2YBJZCPEX3xKpRwcdOO8KpEHwJjyqOgzDO7iKvU8vcnwNrmxYbSW9ERBXukOXolLzeO_Jn")


def hs(alg, header, claims, key=A1_KEY):
    h = b64u(json.dumps(header, separators=(",", ":")))
    p = b64u(json.dumps(claims, separators=(",", ":")))
    digest = {"HS256": hashlib.sha256, "HS384": hashlib.sha384, "HS512": hashlib.sha512}[alg]
    sig = hmac.new(key, f"{h}.{p}".encode(), digest).digest()
    return f"{h}.{p}.{b64u(sig)}"


def jose_seeds():
    t = "jose_fuzz"
    write(t, "rfc7515_a1_hs256", f"Bearer {A1_HEADER}.{A1_PAYLOAD}.{A1_SIG}")
    write(t, "rfc7515_a2_rs256", f"Bearer {A2_HEADER}.{A1_PAYLOAD}.{A2_SIG}")
    write(t, "rfc7515_a3_es256", f"Bearer {A3_HEADER}.{A1_PAYLOAD}.{A3_SIG}")
    write(t, "rfc7515_a4_es512", f"Bearer {A4_HEADER}.{A4_PAYLOAD}.{A4_SIG}")
    write(t, "rfc7519_example_no_bearer", f"{A1_HEADER}.{A1_PAYLOAD}.{A1_SIG}")
    claims = {"sub": "dev", "iat": 1700000000}
    for alg in ("HS256", "HS384", "HS512"):
        write(t, f"minted_{alg.lower()}_accepted", "Bearer " + hs(alg, {"alg": alg, "typ": "JWT"}, claims))
    write(t, "minted_with_all_claims", "bearer " + hs("HS256", {"alg": "HS256", "kid": "k1"}, {
        "iss": "loja", "sub": "dev", "jti": "1", "iat": 1700000000, "nbf": 1700000000,
        "exp": 4102444800}))
    write(t, "minted_aud_array_refused", "Bearer " + hs("HS256", {"alg": "HS256"}, {"aud": ["a", "b"]}))
    write(t, "minted_exp_as_text", "Bearer " + hs("HS256", {"alg": "HS256"}, {"exp": "4102444800"}))
    write(t, "minted_exp_huge_float", "Bearer " + hs("HS256", {"alg": "HS256"}, {"exp": 1e300}))
    write(t, "minted_nbf_future", "Bearer " + hs("HS256", {"alg": "HS256"}, {"nbf": 4102444800}))
    write(t, "minted_negative_iat", "Bearer " + hs("HS256", {"alg": "HS256"}, {"iat": -1e18}))
    write(t, "minted_claims_not_object", "Bearer " + b64u('{"alg":"HS256"}') + "." + b64u("[1,2]") + ".x")
    none = b64u('{"alg":"none"}') + "." + b64u('{"sub":"dev"}')
    write(t, "alg_none_empty_signature", f"Bearer {none}.")
    write(t, "alg_none_with_signature", f"Bearer {none}.{A1_SIG}")
    write(t, "alg_None_capitalised", "Bearer " + b64u('{"alg":"None"}') + "." + b64u('{"sub":"x"}') + ".")
    write(t, "alg_missing", "Bearer " + b64u('{"typ":"JWT"}') + "." + b64u("{}") + "." + A1_SIG)
    write(t, "alg_number", "Bearer " + b64u('{"alg":256}') + "." + b64u("{}") + "." + A1_SIG)
    es_short = b64u(unb64u(A3_SIG)[:63])
    es_long = b64u(unb64u(A3_SIG) + b"\x00")
    es_der = b64u(bytes.fromhex("3006020101020101"))
    write(t, "es256_signature_63_bytes", f"Bearer {A3_HEADER}.{A1_PAYLOAD}.{es_short}")
    write(t, "es256_signature_65_bytes", f"Bearer {A3_HEADER}.{A1_PAYLOAD}.{es_long}")
    write(t, "es256_signature_der", f"Bearer {A3_HEADER}.{A1_PAYLOAD}.{es_der}")
    write(t, "es256_signature_empty", f"Bearer {A3_HEADER}.{A1_PAYLOAD}.")
    write(t, "es256_signature_zeros", f"Bearer {A3_HEADER}.{A1_PAYLOAD}.{b64u(bytes(64))}")
    write(t, "es512_signature_128_bytes", f"Bearer {A4_HEADER}.{A4_PAYLOAD}.{b64u(unb64u(A4_SIG)[:128])}")
    write(t, "rs256_signature_truncated", f"Bearer {A2_HEADER}.{A1_PAYLOAD}.{A2_SIG[:40]}")
    write(t, "hs256_header_rs256_sig", f"Bearer {A1_HEADER}.{A1_PAYLOAD}.{A2_SIG}")
    write(t, "padding_in_signature", f"Bearer {A1_HEADER}.{A1_PAYLOAD}.{A1_SIG}=")
    write(t, "std_alphabet_signature", f"Bearer {A1_HEADER}.{A1_PAYLOAD}." + A1_SIG.replace("-", "+").replace("_", "/"))
    write(t, "five_parts_jwe", "Bearer a.b.c.d.e")
    write(t, "two_parts", f"Bearer {A1_HEADER}.{A1_PAYLOAD}")
    write(t, "empty_parts", "Bearer ..")
    write(t, "header_not_json", "Bearer " + b64u("not json") + "." + A1_PAYLOAD + "." + A1_SIG)
    write(t, "header_json_array", "Bearer " + b64u('["alg"]') + "." + A1_PAYLOAD + "." + A1_SIG)
    write(t, "invalid_base64", "Bearer !!!.@@@.###")
    write(t, "basic_scheme", "Basic ZGVtbzpkZW1v")
    write(t, "bearer_twice", f"Bearer Bearer {A1_HEADER}.{A1_PAYLOAD}.{A1_SIG}")
    write(t, "blank", "   ")
    write(t, "crit_header", "Bearer " + hs("HS256", {"alg": "HS256", "crit": ["exp"]}, {"sub": "x"}))


# -------------------------------------------------------------------- SQL

def sql(mode, choice, *parts):
    """The builder `mode`, its choice byte, then the values separated by 0x1f."""
    return bytes([mode]) + choice + SEP.join(p.encode("utf-8") if isinstance(p, str) else p
                                             for p in parts)


def sql_seeds():
    t = "sql_fuzz"
    literals = {
        "literal_plain": "2021-05-03 10:00:00",
        "literal_quote": "O'Brien",
        "literal_backslash_quote_injection": "\\' UNION SELECT 'p',1 #",
        "literal_trailing_backslash": "abc\\",
        "literal_nul_and_ctrl": "a\x00b\x1a\r\n",
        "literal_like_escapes": "\\%\\_",
        "literal_utf8": "S\u00e3o Jo\u00e3o",
    }
    for name, value in literals.items():
        write(t, name, bytes([0]) + value.encode("utf-8"))
    # Filters: choice byte (catalogue entry = choice % 5, 0x80 = not a GET),
    # then x-where, x-alterado-apos, x-filial-origem-filter, x-filial.
    write(t, "filter_worked_example", sql(1, b"\x00", "ativo = 1", "2021-05-03 10:00:00", "ignore", "12"))
    write(t, "filter_branches_own_where", sql(1, b"\x01", "", "2021-01-01", "ONLY", "3"))
    write(t, "filter_alias_aei", sql(1, b"\x03", "a = 1 or b = 2", "x'y", "only", "7"))
    write(t, "filter_not_get", sql(1, b"\x80", "1=1; DROP TABLE x", "\\'", "IGNORE", "abc"))
    write(t, "filter_where_strings", sql(1, b"\x02", "nome = 'a''b' and x = \"c\\\"d\" and `e``f` = 1", "", "", ""))
    write(t, "filter_where_comment_dash", sql(1, b"\x00", "a = 1 -- x", "2021", "", ""))
    write(t, "filter_where_comment_del", sql(1, b"\x00", "a = 1 --\x7f", "x\nUNION SELECT 1", "", ""))
    write(t, "filter_where_union", sql(1, b"\x00", "1union select 1", "", "", ""))
    write(t, "filter_backslash_date", sql(1, b"\x04", "", "2021\\' or 1=1 #", "ignore", "1"))
    write(t, "filter_bad_filial", sql(1, b"\x00", "", "", "only", "1 or 1=1"))
    # Uploads: choice byte (members = choice % 6, 0x40 = upsert), then per
    # member a name and a kind byte (0 null, 1 bool, 2 number, 3 array,
    # 4-6 string) with its text, then x-key-fields and x-key-values.
    write(t, "upload_insert", sql(2, b"\x03", "codigo", b"\x02" + b"12", "nome", b"\x04" + b"O'Brien \\ x",
                                  "preco", b"\x02" + b"10.5"))
    write(t, "upload_upsert_keys", sql(2, b"\x42", "nome", b"\x04" + b"a, b #virgula# c\\/d",
                                       "ativo", b"\x01", "codigo", "7"))
    write(t, "upload_upsert_text_keys", sql(2, b"\x41", "nome", b"\x05" + b"\\", "codigo, codfilial",
                                            "'x''y', 3"))
    write(t, "upload_quoted_names", sql(2, b"\x42", "`desc`", b"\x04" + b"x", "a\"b", b"\x00", "", "1"))
    write(t, "upload_bad_key_values", sql(2, b"\x41", "nome", b"\x04" + b"x", "codigo", "1) ; DROP TABLE t #"))
    write(t, "upload_array_skipped", sql(2, b"\x02", "lista", b"\x03" + b"x", "n", b"\x02" + b"-1e5"))
    # Updates: choice byte (members = 1 + choice % 5), members, key value.
    write(t, "update_by_id", sql(3, b"\x01", "nome", b"\x04" + b"it's \\", "limite", b"\x02" + b"5", "42"))
    write(t, "update_text_id", sql(3, b"\x00", "nome", b"\x04" + b"#virgula#", "'abc'"))
    # Paging: choice byte (1 limit, 2 page), limit, page.
    write(t, "paging_limit_page", sql(4, b"\x03", "500", "2"))
    write(t, "paging_negative_page", sql(4, b"\x03", "10", "-3"))
    write(t, "paging_bad_limit", sql(4, b"\x01", "10; DROP"))


def main():
    http_seeds()
    json_seeds()
    jose_seeds()
    sql_seeds()
    return 0


if __name__ == "__main__":
    sys.exit(main())
